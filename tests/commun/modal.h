#pragma once
// Answers a modal window of the program from inside its own event loop: the action runs on the
// window once it is up, and must close it. The returned guard says whether it came up, and stops
// waiting when it goes out of scope.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace cofrelis::test {

class AttenteModal
{
public:
    explicit AttenteModal(QTimer *minuterie, std::shared_ptr<bool> vue) : m_minuterie(minuterie), m_vue(std::move(vue)) {}
    AttenteModal(AttenteModal &&) = default;
    ~AttenteModal() { delete m_minuterie.data(); }
    bool vue() const { return *m_vue; }

private:
    QPointer<QTimer> m_minuterie;
    std::shared_ptr<bool> m_vue;
};

// Answers the first window that `trouver` finds visible, once it is up.
template<class Fenetre>
[[nodiscard]] AttenteModal PendantFenetre(std::function<QWidget *()> trouver, std::function<void(Fenetre *)> action)
{
    auto *minuterie = new QTimer;
    auto vue = std::make_shared<bool>(false);
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, trouver, action, vue] {
        auto *f = qobject_cast<Fenetre *>(trouver());
        if (!f || !f->isVisible())
            return;
        minuterie->stop();
        minuterie->deleteLater();
        *vue = true;
        action(f);
    });
    minuterie->start();
    return AttenteModal(minuterie, vue);
}

template<class Fenetre>
[[nodiscard]] AttenteModal PendantModal(std::function<void(Fenetre *)> action)
{
    return PendantFenetre<Fenetre>([] { return QApplication::activeModalWidget(); }, std::move(action));
}

// The same for a popup menu running its own loop (QMenu::exec).
template<class Fenetre>
[[nodiscard]] AttenteModal PendantPopup(std::function<void(Fenetre *)> action)
{
    return PendantFenetre<Fenetre>([] { return QApplication::activePopupWidget(); }, std::move(action));
}

} // namespace cofrelis::test
