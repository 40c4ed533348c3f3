/*
 * Puts a writer in front of GLib's default one: errors, criticals and warnings become gtest
 * failures, then every message passes on to the default writer.
 */
#include "support/wx/ToolkitLog.h"

#include <glib.h>

#include <string>

#include <gtest/gtest.h>

namespace {

GLogWriterOutput Writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::string domain, message;
        for (gsize i = 0; i < count; ++i) {
            const std::string key = fields[i].key;
            // GLib marks null-terminated text with a negative length; other values are binary and
            // may lack a terminator.
            if (fields[i].length >= 0 || !fields[i].value)
                continue;  // only text fields are read
            if (key == "GLIB_DOMAIN")
                domain = static_cast<const char*>(fields[i].value);
            else if (key == "MESSAGE")
                message = static_cast<const char*>(fields[i].value);
        }
        // Errors are labelled CRITICAL too, since only the warning bit is tested.
        ADD_FAILURE() << (domain.empty() ? "GLib" : domain)
                      << ((level & G_LOG_LEVEL_WARNING) ? "-WARNING: " : "-CRITICAL: ") << message;
    }
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void FailOnToolkitWarnings() {
    static bool installed = false;
    // GLib allows the writer function to be set only once per process.
    if (installed)
        return;
    installed = true;
    g_log_set_writer_func(&Writer, nullptr, nullptr);
}
