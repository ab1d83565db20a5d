#include "application.h"
#include "serviceui.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    // The system's locale too, which Qt's own dialogs read for dates (the file dialog's).
    qputenv("LC_ALL", "fr_FR.UTF-8");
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
