#pragma once
// Checks of the pictures a dialog template's controls show: the picture
// exists in the built-in resources, a strip has its cell width times its
// cell count, every cell its code uses draws something, and the cell (or
// the whole picture) fits the control it goes into. Control sizes are taken
// at the classic 1.5 x 1.625 pixels per dialog unit of an 8-point dialog
// font, the smallest the hosts give, so a picture that fits there fits
// everywhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/res/LanguageBundle.h"
#include "ui/DialogTemplate.h"

namespace picture_checks {

inline const CDialogControl* FindControl(unsigned templateId, int controlId) {
    const CDialogTemplate* t = FindDialogTemplate(templateId);
    if (t)
        for (const CDialogControl& control : t->controls)
            if (control.id == controlId)
                return &control;
    return nullptr;
}

// The picture fits the control, and the control can show a picture: a
// picture control, a button or a push-like check box (a plain check box
// shows none).
inline void ExpectFits(int width, int height, unsigned templateId, int controlId) {
    SCOPED_TRACE("template " + std::to_string(templateId) + ", control " + std::to_string(controlId));
    const CDialogControl* control = FindControl(templateId, controlId);
    ASSERT_NE(nullptr, control) << "the template lacks the control";
    const bool shows = control->kind == ControlKind::Picture || control->kind == ControlKind::Button ||
                       control->kind == ControlKind::DefButton ||
                       (control->kind == ControlKind::CheckBox && (control->style & CS_PUSHLIKE));
    EXPECT_TRUE(shows) << "the control cannot show a picture";
    EXPECT_LE(width, control->cx * 3 / 2);
    EXPECT_LE(height, control->cy * 13 / 8);
}

struct Place {
    unsigned templateId;
    int controlId;
};

// A strip of cells cut by cellWidth; usedCells the cells the code shows.
inline void ExpectStrip(unsigned id, int cellWidth, int cells, std::uint32_t mask,
                        std::initializer_list<int> usedCells, std::initializer_list<Place> places) {
    SCOPED_TRACE("strip " + std::to_string(id));
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, id);
    ASSERT_NE(nullptr, picture);
    const CResourceImage& image = picture->image;
    EXPECT_EQ(cellWidth * cells, image.width);
    for (int cell : usedCells) {
        ASSERT_LT(cell, cells);
        int drawn = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = cell * cellWidth; x < (cell + 1) * cellWidth; ++x)
                drawn += image.Rgb(x, y) != mask;
        EXPECT_GT(drawn, cellWidth * image.height / 20) << "cell " << cell << " is (nearly) empty";
        // The cell's corner is the see-through colour: nothing is drawn
        // over the cell's edge into its neighbour.
        EXPECT_EQ(mask, image.Rgb(cell * cellWidth, 0)) << "cell " << cell;
    }
    for (const Place& place : places)
        ExpectFits(cellWidth, image.height, place.templateId, place.controlId);
}

// A whole picture shown in the controls.
inline void ExpectPicture(unsigned id, std::initializer_list<Place> places) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, id);
    ASSERT_NE(nullptr, picture);
    ASSERT_FALSE(picture->image.IsEmpty());
    // Not one colour: something is drawn.
    const CResourceImage& image = picture->image;
    int other = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            other += image.Rgb(x, y) != image.Rgb(0, 0);
    EXPECT_GT(other, image.width * image.height / 20);
    for (const Place& place : places)
        ExpectFits(image.width, image.height, place.templateId, place.controlId);
}

}  // namespace picture_checks
