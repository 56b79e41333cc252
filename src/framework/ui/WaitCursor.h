#pragma once
// The wait cursor for the length of a scope, restored however the scope is left.

#include <QGuiApplication>

namespace fw {

class WaitCursor
{
public:
    // Shows nothing when `show` is false, so a caller can wait quietly on its quick roads.
    explicit WaitCursor(bool show = true) : m_shown(show)
    {
        if (m_shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

} // namespace fw
