// The keys that close the about box, as the rows of a Qt Test data table, for each test of the box's keyboard.
#pragma once

#include <QTest>

namespace zelqorin {

inline void addKeysThatCloseTheAboutBox()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Escape") << Qt::Key_Escape;
}

} // namespace zelqorin
