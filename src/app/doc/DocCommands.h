#pragma once
// The document's command map: one table of (command id, handler, update
// rule). The frame asks it whether a menu item, tool-bar button or
// Controller button is enabled and sends the command through it.

#include <cstddef>

class CKV4Doc;

// Command ids the document handles.
enum : unsigned {
    ID_FILE_REIMPORT = 32840,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_CUT = 32772,
    ID_FILE_PREVIEW_CUTTING = 32774,
    ID_FILE_SELECT_MACHINE = 32775,
    ID_EDIT_DUPLICATE = 32782,
    ID_EDIT_DELETE = 32781,
    ID_SET_MODEL = 32804,
    ID_SET_MODELING_FORM = 32795,
    ID_SET_NEW_PROCESS = 32805,
    ID_SET_CUTTING_SURFACE = 32796,
    ID_SET_CUTTING_AREA = 32799,
    ID_SET_TOOL = 32807,
    ID_SET_PATH_TYPE = 32800,
    ID_SET_CUTTING_PARAMETERS = 32801,
    ID_SET_CREATE_TOOL_PATH = 32802,
    ID_SET_CUTTING_POSITION = 32808,
    ID_OPTIONS_MATERIAL = 32825,
    ID_OPTIONS_TOOL = 32826,
    ID_OPTIONS_CUT_PARAMS = 32827,
    ID_OPTIONS_MAGAZINE = 32828,
    ID_CTRL_OUTPUT_PROCESS = 1290,
    ID_CTRL_MOVE_UP = 1291,
    ID_CTRL_MOVE_DOWN = 1292,
    ID_CTRL_SURFACE_COUNT = 1289,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    // Reserved commands that stay disabled and do nothing.
    ID_RESERVED_RESUME_CUT = 32773,
    ID_RESERVED_DELETE_PROJECT = 32777,
    ID_RESERVED_SAVE_TEMPLATE = 32778,
    ID_RESERVED_APPROACH = 32798,
    ID_RESERVED_JIG = 32830,
};

struct tagDOCCOMMAND {
    unsigned id;
    // What the command does; null for a command that does nothing (or that
    // another window handles, as the surface count of the Controller bar).
    void (CKV4Doc::*handler)();
    // The update rule: 1 enabled, 0 disabled; null for a command without a
    // rule, which is always enabled.
    int (*isEnabled)(const CKV4Doc& doc);
};

// The whole map in table order, and its length.
const tagDOCCOMMAND* DocCommandMap(std::size_t* count);
// The entry of id; null when the document does not handle it.
const tagDOCCOMMAND* FindDocCommand(unsigned id);
