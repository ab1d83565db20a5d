#include "application.h"
#include "serviceui.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char **argv)
{
    // The system's locale too, which Qt's own dialogs read for dates (the file dialog's).
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QApplication app(argc, argv);
    QTranslator qtFrancais;
    cofrelis::PreparerApplication(qtFrancais);

    cofrelis::ServiceUiReel ui;
    cofrelis::Application application(ui);
    application.demarrer();
    return QApplication::exec();
}
