/*
 * Counts every beep request in an atomic counter, then sounds it through QApplication unless muted
 * or no application object exists.
 */
#include "platform/sys/beep.h"

#include <QApplication>
#include <atomic>

namespace sys {
namespace {
std::atomic<int> g_beeps{0};
std::atomic<bool> g_muted{false};
} // namespace

void Beep()
{
    ++g_beeps;
    if (!g_muted && QApplication::instance())
        QApplication::beep();
}

int BeepCount()
{
    return g_beeps;
}

void ResetBeepCount()
{
    g_beeps = 0;
}

void SetBeepMuted(bool muted)
{
    g_muted = muted;
}

} // namespace sys
