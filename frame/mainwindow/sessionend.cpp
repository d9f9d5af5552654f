/*
 * Passes each request straight to the QSessionManager held by reference, which must outlive this
 * object.
 */
#include "frame/mainwindow/sessionend.h"

#include <QSessionManager>

bool TSessionManagerCommit::AllowsInteraction()
{
    return m_manager.allowsInteraction();
}

void TSessionManagerCommit::Release()
{
    m_manager.release();
}

void TSessionManagerCommit::Cancel()
{
    m_manager.cancel();
}
