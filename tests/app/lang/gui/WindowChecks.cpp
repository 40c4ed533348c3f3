/*
 * Walks a window's tree of visible children and appends a line of text for each place where a
 * label is cut, still in English or badly placed. CheckWindow is the entry: it looks at a
 * top-level window's title and size, then CWalk goes down the tree, checking the places of a
 * window's children before their texts. Texts are compared only in the form ShownText gives, so
 * the sets from EnglishTexts and ReadSameTexts match what the controls yield. Widths come from the
 * toolkit itself, partly by making short-lived probe controls beside the one under test.
 */
#include "app/lang/gui/WindowChecks.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include "ui/DialogTemplate.h"

namespace {

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// A text with a letter in it: numbers, units like "%" and marks are the
// same in every language.
bool HasLetter(const std::string& text) {
    // The cast matters: isalpha is undefined for a negative char, and the bytes of a UTF-8 text
    // outside ASCII can be negative.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// The toolkit gives negative ids to controls made without one; they all read -1, so a report does
// not depend on the order of creation.
std::string IdOf(wxWindow* window) {
    return std::to_string(window->GetId() < 0 ? -1 : window->GetId());
}

// The width the toolkit asks for a button showing label with window's font,
// with no room beyond the label's own padding.
int ExactButtonWidth(wxWindow* window, const wxString& label) {
    // The probe joins the parent's child list, which Walk is going through at that moment. It goes
    // to the end and must be destroyed before this returns, or Walk would visit it as a real
    // control.
    auto* probe =
        new wxButton(window->GetParent(), wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    probe->SetFont(window->GetFont());
    const int width = probe->GetBestSize().x;
    probe->Destroy();
    return width;
}

// What a drop-down list needs beside its text (the arrow and the frame).
int ChoiceFrameWidth(wxWindow* window) {
    // A choice is sized for its widest item, so with a single item the best width less that item's
    // extent is what the arrow and frame take.
    const wxString probeText(wxT('M'), 24);
    auto* probe = new wxChoice(window->GetParent(), wxID_ANY);
    probe->SetFont(window->GetFont());
    probe->Append(probeText);
    const int width = probe->GetBestSize().x - probe->GetTextExtent(probeText).x;
    probe->Destroy();
    return width;
}

// Holds references only, so it must not outlive the arguments of the CheckWindow call that made
// it.
struct CWalk {
    const std::string& where;
    const CLanguageTexts& texts;
    std::vector<std::string>& faults;

    void Fault(wxWindow* control, const wxString& text, const std::string& what) {
        // The test that prints the faults drops repeats by comparing lines from their first colon
        // on, so where should hold no colon itself.
        faults.push_back(where + ": control " + IdOf(control) + " \"" + ShownText(Utf8(text)) +
                         "\": " + what);
    }

    // A text of the English resources shown as it stands.
    void CheckLanguage(wxWindow* control, const wxString& text) {
        if (!texts.translated)
            return;
        const std::string shown = ShownText(Utf8(text));
        if (HasLetter(shown) && texts.english.count(shown) && !texts.same.count(shown))
            Fault(control, text, "shown in English");
    }

    // Choices are measured item by item, list boxes are checked for language only, and the
    // labelled kinds share the measuring below. Other windows have no text checked here.
    void CheckText(wxWindow* child) {
        auto* control = dynamic_cast<wxControl*>(child);
        if (!control)
            return;
        const int width = child->GetSize().x;
        if (auto* choice = dynamic_cast<wxChoice*>(child)) {
            // Negative means not measured yet: the frame is the same for all items, so one probe
            // per choice is enough, and none is made if the items are all empty.
            int frame = -1;
            for (unsigned i = 0; i < choice->GetCount(); ++i) {
                const wxString item = choice->GetString(i);
                CheckLanguage(child, item);
                if (item.empty())
                    continue;
                if (frame < 0)
                    frame = ChoiceFrameWidth(child);
                // With a text of 80 px and a frame of 30 px, the item needs 110 px and is a fault
                // in a choice 100 px wide.
                const int needed = child->GetTextExtent(item).x + frame;
                if (needed > width)
                    Fault(child, item,
                          "needs " + std::to_string(needed) + " px, has " + std::to_string(width));
            }
            return;
        }
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            for (unsigned i = 0; i < list->GetCount(); ++i)
                CheckLanguage(child, list->GetString(i));
            return;
        }
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr;
        const bool button = dynamic_cast<wxButton*>(child) || dynamic_cast<wxToggleButton*>(child);
        const bool mark = dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child);
        const bool box = dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!(text || button || mark || box))
            return;
        // The label without its access marks, so that a "&" adds nothing to the measured width.
        const wxString label = control->GetLabelText();
        if (label.empty())
            return;
        CheckLanguage(child, label);
        int needed = 0, lineCount = 0;
        // The width needed is that of the widest line, not the sum. The '\0' turns off wxSplit's
        // escape character, so a backslash in a label stays plain text.
        for (const wxString& line : wxSplit(label, '\n', '\0')) {
            needed = std::max(needed, child->GetTextExtent(line).x);
            ++lineCount;
        }
        // A text broken into lines must have room for all of them.
        if (text && lineCount > 1 && lineCount * child->GetCharHeight() > child->GetSize().y)
            Fault(child, label,
                  std::to_string(lineCount) + " lines, room for " +
                      std::to_string(child->GetSize().y / child->GetCharHeight()));
        // Replaces the bare text width, since a button also needs its padding. The raw label goes
        // in because the probe reads the access marks itself.
        if (button)
            needed = ExactButtonWidth(child, control->GetLabel());
        if (mark)  // the toolkit's own measure: mark, spacing and text
            needed = std::max(needed, child->GetBestSize().x);
        if (box)  // the title is inset from the frame
            needed += 12;
        if (needed > width) {
            wxWindow* parent = child->GetParent();
            const wxPoint at = parent->ConvertPixelsToDialog(child->GetPosition());
            // The same width in the dialog units that templates use, one more so that rounding to
            // whole units does not come out short.
            const int units = parent->ConvertPixelsToDialog(wxSize(needed, 0)).x + 1;
            Fault(child, label,
                  "at " + std::to_string(at.x) + "," + std::to_string(at.y) + " needs " +
                      std::to_string(needed) + " px (" + std::to_string(units) + " dialog units), has " +
                      std::to_string(width));
        }
    }

    // The visible children of window: inside its client area, and none
    // across another unless one holds the other.
    void CheckPlaces(wxWindow* window) {
        if (dynamic_cast<wxBookCtrlBase*>(window))
            return;  // the book places its pages itself, one over the other
        // A scrolled area holds what its whole virtual size holds.
        auto* scrolled = dynamic_cast<wxScrolledWindow*>(window);
        // Child positions count from the visible corner, so the area moves with the scrolling:
        // scrolled down by 50 px, it starts at y = -50, and a child at y = -20 is still inside.
        const wxPoint origin = scrolled ? scrolled->CalcScrolledPosition(wxPoint(0, 0)) : wxPoint(0, 0);
        const wxRect client(origin, scrolled ? scrolled->GetVirtualSize() : window->GetClientSize());
        std::vector<wxWindow*> shown;
        for (wxWindow* child : window->GetChildren())
            if (child->IsShown() && !child->IsTopLevel())
                shown.push_back(child);
        for (size_t i = 0; i < shown.size(); ++i) {
            const wxRect rect = shown[i]->GetRect();
            if (!client.Contains(rect))
                Fault(shown[i], LabelOf(shown[i]),
                      "at " + Str(rect) + " outside the client area " + Str(client) + " of its parent");
            // Starting at i + 1 takes each pair once, so an overlap is reported on the earlier
            // child only.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const wxRect other = shown[j]->GetRect();
                if (!rect.Intersects(other) || rect.Contains(other) || other.Contains(rect))
                    continue;
                Fault(shown[i], LabelOf(shown[i]),
                      "at " + Str(rect) + " overlaps control " + IdOf(shown[j]) + " \"" +
                          ShownText(Utf8(LabelOf(shown[j]))) + "\" at " + Str(other));
            }
        }
    }

    // Only shown children are entered, so of a book all the tab texts are checked but just the
    // visible page's contents; a caller selects each page and checks again.
    void Walk(wxWindow* window) {
        CheckPlaces(window);
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                CheckLanguage(book, book->GetPageText(i));
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShown())
                continue;
            CheckText(child);
            Walk(child);
        }
    }

    static wxString LabelOf(wxWindow* window) {
        auto* control = dynamic_cast<wxControl*>(window);
        return control ? control->GetLabelText() : wxString();
    }
    static std::string Str(const wxRect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    }
};

}  // namespace

// For example, "&Save  && close\tCtrl+S" becomes "Save & close": the single mark goes, the run of
// spaces shrinks to one, the pair gives one "&", and the tab ends the text. Going byte by byte is
// fine for UTF-8, as the bytes of a longer character never equal these ASCII marks.
std::string ShownText(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t')
            break;
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                shown += text[++i];
            continue;
        }
        const bool space = c == '\n' || c == ' ';
        if (space && (shown.empty() || shown.back() == ' '))
            continue;
        shown += space ? ' ' : c;
    }
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

std::set<std::string> EnglishTexts(const CResourceSet& set) {
    std::set<std::string> texts;
    for (const auto& entry : set.strings) {
        // Tool-bar texts hold the tip and the button text as two lines.
        size_t start = 0;
        // "Open a file\nOpen" gives end = 11 and the first line, then start = 12, no further break
        // and the rest. The condition sees the end of the last round, so the final line is still
        // taken.
        for (size_t end = 0; end != std::string::npos; start = end + 1) {
            end = entry.second.find('\n', start);
            texts.insert(ShownText(entry.second.substr(start, end - start)));
        }
    }
    for (const auto& entry : set.menus)
        texts.insert(ShownText(entry.second));
    // Texts by string id come from set itself, whatever language is active.
    auto text = [&set](unsigned id, const std::string& own) {
        // Id 0 means the template carries its own text; an id that set does not have gives an
        // empty text, which is erased below.
        auto found = set.strings.find(id);
        return id == 0 ? own : found != set.strings.end() ? found->second : std::string();
    };
    for (const auto& entry : set.templates) {
        texts.insert(ShownText(text(entry.second.captionId, entry.second.caption)));
        for (const CDialogControl& control : entry.second.controls)
            texts.insert(ShownText(text(control.textId, control.text)));
    }
    texts.erase("");
    return texts;
}

// A missing file fails the first getline, so the set stays empty and no word is excused.
std::set<std::string> ReadSameTexts(const std::string& path) {
    std::set<std::string> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            texts.insert(ShownText(line));
    texts.erase("");
    return texts;
}

// Faults are appended and earlier ones kept, so one list can gather several windows. A window that
// is not top-level, such as a docked bar, skips the title and screen checks.
void CheckWindow(wxWindow* window, const std::string& where, const CLanguageTexts& texts,
                 std::vector<std::string>& faults) {
    CWalk walk{where, texts, faults};
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) {
        walk.CheckLanguage(window, top->GetTitle());
        // The whole window on the screen: what cannot fit there scrolls.
        const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(window) < 0
                                            ? 0u
                                            : static_cast<unsigned>(wxDisplay::GetFromWindow(window)))
                                  .GetClientArea();
        if (window->GetSize().x > screen.width || window->GetSize().y > screen.height)
            walk.Fault(window, top->GetTitle(), "larger than the screen");
    }
    walk.Walk(window);
}
