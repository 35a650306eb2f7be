/*
 * Gives the station tests the two settings-file paths beside the program, the document's display
 * options, and a left click on a named button.
 */
#include "StationTest.h"

#include "CSonarModelDoc.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QtTest>

namespace StationTest {

QString ConfigFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/VELMAR_CONFIG.INI");
}

QString ParamFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Velmat_DectionParam.INI");
}

SonarVideoParam &Display()
{
    return g_SonarDoc.m_VideoParam;
}

void Click(const QWidget *parent, const char *name)
{
    // Find ends the run with qFatal when no button of that name exists, so the click never gets a
    // null widget.
    QTest::mouseClick(Find<QAbstractButton>(parent, name), Qt::LeftButton);
}

} // namespace StationTest
