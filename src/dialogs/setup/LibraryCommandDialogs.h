#pragma once
// Installs the library dialogs as the runners of the library manager's
// commands (Machine Selection, Magazine Setup, Register Cutting Parameters,
// Add/Remove Material and Tool); the program calls it at start-up, after the
// dialog layer is in place.

void InstallLibraryDialogs();
