/*
 * Builds the engine picked by number with std::make_unique, so the caller owns it and has to test
 * for null before using it.
 */
#include "view/gl/GLViewEngines.h"

#include "view/GLViewScreen.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/gl/GLViewOpenGLDrawEngine.h"

std::unique_ptr<IGLViewDrawEngine> CreateStandardDrawEngine(int type) {
    switch (type) {
        case GLVIEW_ENGINE_SOFT:
            return std::make_unique<CGLViewSoftDrawEngine>();
        case GLVIEW_ENGINE_OPENGL:
            return std::make_unique<CGLViewOpenGLDrawEngine>();
        default:
            return nullptr;
    }
}
