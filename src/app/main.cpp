#include "application.h"
#include "serviceui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cofrelis"));
    QApplication::setOrganizationName(QStringLiteral("Cofrelis"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The interface is French whatever the system's language: dates, times and Qt's own buttons.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator qtFrancais;
    if (qtFrancais.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrancais);

    cofrelis::ServiceUiReel ui;
    cofrelis::Application application(ui);
    application.demarrer();
    return QApplication::exec();
}
