#pragma once
// The toolkit's complaints fail the windowed tests: every warning or
// critical message that GLib's logging carries (Gtk-CRITICAL, Gtk-WARNING,
// GLib-GObject-CRITICAL, ...) is written to stderr as usual and fails the
// running test, or the test program when no test runs. Installed once per
// process, before the toolkit starts; WxEnvironment and the program's own
// runs install it.
void FailOnToolkitWarnings();
