#include <gtest/gtest.h>

#include "core/AppPrinter.h"
#include "core/PrinterUtil.h"
#include "platform/PrinterSystem.h"
#include "support/FakePrinterSystem.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
    FakePrinterSystem m_fake;
    FakePrinterSystemScope m_scope{m_fake};
};

TEST_F(PrinterTest, PrinterInfoQueries) {
    m_fake.printers = {{"Mill-1", "Veltor Raw", "usb://Veltor/Mill?serial=1", 0, 1, ""}};

    size_t size = 0;
    EXPECT_EQ(GetPrinterInfo("Mill-1", nullptr, &size), 1);
    EXPECT_EQ(size, sizeof(PrinterInfo));

    PrinterInfo info;
    ASSERT_EQ(GetPrinterInfo("Mill-1", &info, &size), 1);
    EXPECT_EQ(info.driver, "Veltor Raw");
    EXPECT_EQ(info.port, "usb://Veltor/Mill?serial=1");

    size = 99;
    EXPECT_EQ(GetPrinterInfo("Mill-2", nullptr, &size), 0);
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(GetPrinterInfo("", &info), 0);

    // A name too long for the printer name buffers is refused, never cut
    // down to a name that could belong to another printer.
    std::string longName(256, 'p');
    m_fake.printers.push_back({longName, "d", "p", 0, 0, ""});
    m_fake.printers.push_back({longName.substr(0, 255), "d", "p", 0, 0, ""});
    EXPECT_EQ(GetPrinterInfo(longName, nullptr), 0);
    EXPECT_EQ(GetPrinterInfo(longName.substr(0, 255), nullptr), 1);
}

TEST_F(PrinterTest, ProfileTextSelectsAndRoundTrips) {
    m_fake.printers = {{"Mill-1", "Veltor Raw", "usb://Veltor/Mill", 0, 0, ""},
                       {"Mill-2", "Veltor Raw", "socket://10.0.0.5:9100", 0, 0, ""}};
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"winspool,Mill-1,usb://Veltor/Mill", 1},
        {"drv,Mill-2,socket://h,x", 1},  // the port keeps its commas
        {"drv,Mill-2,", 1},              // an empty port is still a third part
        {"", 0},
        {"drv", 0},
        {"drv,Mill-1", 0},  // no third part
        {"drv,,port", 0},
        {"drv,Mill-9,port", 0},  // unknown device
    };
    for (const Case& c : cases) {
        CAppPrinter printer;
        ASSERT_EQ(printer.SetFromProfile("keep,Mill-1,old"), 1);
        EXPECT_EQ(printer.SetFromProfile(c.text), c.result) << c.text;
        // A failed selection keeps the printer that was there.
        EXPECT_EQ(printer.GetProfileString(), c.result ? c.text : "keep,Mill-1,old") << c.text;
    }
}

TEST_F(PrinterTest, DefaultPrinterBecomesTheSelection) {
    CAppPrinter printer;
    // No print service: no printers, no default, nothing selected.
    EXPECT_EQ(printer.GetDefaultPrinterName(), "");
    EXPECT_EQ(printer.GetProfileString(), "");
    EXPECT_EQ(printer.HasPrinter(), 0);

    m_fake.printers = {{"Office", "Acme Laser 5, acme 3.2", "ipp://office", 0, 1, ""}};
    m_fake.defaultPrinter = "Office";
    EXPECT_EQ(printer.GetDefaultPrinterName(), "Office");
    std::string text = printer.GetProfileString();
    EXPECT_EQ(text, "Acme Laser 5  acme 3.2,Office,ipp://office");

    // What the exit writes, the next start reads back to the same printer.
    CAppPrinter next;
    ASSERT_EQ(next.SetFromProfile(text), 1);
    EXPECT_EQ(next.GetDevice(), "Office");
    EXPECT_EQ(next.GetProfileString(), text);

    // A selected printer wins over the system's default.
    m_fake.printers.push_back({"Mill-1", "Veltor Raw", "usb://m", 0, 0, ""});
    ASSERT_EQ(next.SetFromProfile("x,Mill-1,usb://m"), 1);
    EXPECT_EQ(next.GetDefaultPrinterName(), "Mill-1");
}

}  // namespace
