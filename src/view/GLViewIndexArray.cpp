/*
 * Applies a shade, an alpha or the lighting to a whole array of primitives, and takes single
 * pointers out of the borrowing list.
 */
#include "view/GLViewIndexArray.h"

void CGLViewIndexArray::SetShadeAll(COLORREF shade) {
    for (CGLViewIndex& p : m_items)
        p.SetShade(shade);
}

void CGLViewIndexArray::SetAlphaAll(float alpha) {
    for (CGLViewIndex& p : m_items)
        p.SetAlpha(alpha);
}

void CGLViewIndexArray::ComputeShadeAll(const tagTVECTOR<float>& viewDir, const tagGLVIEW_MATERIAL* material,
                                        const tagGLVIEW_LIGHT_INFO* lights, int drawStyle) {
    for (CGLViewIndex& p : m_items)
        p.ComputeShade(viewDir, material, lights, drawStyle);
}

int CGLViewIndexPtrArray::Remove(const CGLViewIndex* p) {
    for (int i = 0, n = m_list.GetSize(); i < n; ++i)
        if (m_list.GetAt(i) == p) {
            // The return must follow at once: n was read before the removal and no longer fits the
            // shortened list.
            m_list.RemoveAt(i);
            return i;
        }
    return -1;
}
