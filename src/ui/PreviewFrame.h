#pragma once
// The placeholder every page and dialog with a preview paints into, and
// the one way they ask for a repaint after a change.

class CDialog;

enum : int { IDC_PREVIEW_FRAME = 1208 };

// Pixels the repainted rectangle stays inside the placeholder's edge: the
// setup and area pages keep 3, the cutting-position pages 2.
enum : int { PREVIEW_INSET = 3, PREVIEW_INSET_CUT_POSITION = 2 };

// Repaints, without erasing, the placeholder id shrunk by inset pixels on
// each side; nothing when no window exists or nothing is left of it.
void InvalidatePreview(CDialog& dialog, int inset, int id = IDC_PREVIEW_FRAME);
