#pragma once
// String ids of the cutting libraries (texts in resources/strings/libraries.inc).

// Ids under which the standard archive error texts are shown (the texts
// themselves are the platform's exception texts).
constexpr unsigned IDP_ARCH_ENDOFFILE = 61875;  // "An attempt was made to access %1 past its end."
constexpr unsigned IDP_ARCH_BADFORMAT = 61877;  // "%1 has a bad format."

// Built-in material names: IDS_MATERIAL_FIRST + 0 .. 18.
constexpr unsigned IDS_MATERIAL_FIRST = 2000;
constexpr unsigned IDS_MATERIAL_LAST = 2018;

// Tool types and tool materials.
constexpr unsigned IDS_TOOLTYPE_SQUARE = 300;
constexpr unsigned IDS_TOOLTYPE_BALL = 301;
constexpr unsigned IDS_TOOLTYPE_RADIUS = 302;
constexpr unsigned IDS_TOOLTYPE_CONICAL = 303;
constexpr unsigned IDS_TOOLTYPE_DRILL = 304;
constexpr unsigned IDS_TOOLTYPE_OVAL = 305;
constexpr unsigned IDS_TOOLMATERIAL_HSS = 306;
constexpr unsigned IDS_TOOLMATERIAL_CARBIDE = 307;
