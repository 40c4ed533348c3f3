// The program's entry point: the one application object of the run.

#include "app/main/KV4App.h"

wxIMPLEMENT_APP(CKV4App);
