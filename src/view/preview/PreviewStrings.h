#pragma once
// String ids of the dialog previews (resources/strings/preview.inc).

enum : unsigned { IDS_PREVIEW_NO_MEMORY = 21500 };
