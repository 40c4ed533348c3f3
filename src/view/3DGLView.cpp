#include "view/3DGLView.h"

#include "view/GLViewHost.h"

void C3DGLView::OnDrawComplete(int result) {
    (void)result;
    m_busy = 0;
    if (m_host) {
        m_host->UpdateCursor();
        m_host->RequestRepaint();
    }
}
