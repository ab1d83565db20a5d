#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace cofrelis::menus {

class MenuLayer;

// What a host hears from the menu layer: the tip of the highlighted item, choices in generated
// lists and the closing of all menus, and keys of a frame without an active child. The layer
// only borrows the object: the host keeps it alive for as long as its window is registered.
class cTips : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void DisplayTip(const QString &TipText);
    void CustomSelection(const QString &UserID, const QString &Category, const QVariant &Value);
    void MDIKeyDown(int KeyCode, int Shift);
    void MDIKeyUp(int KeyCode, int Shift);

private:
    friend class MenuLayer;
    // A failure in the host's handler of these two does not reach the menus.
    void RaiseDisplayTip(const QString &TipText);
    void RaiseCustomSelection(const QString &UserID, const QString &Category, const QVariant &Value);
    // A failure here reaches the caller. Codes and shift states are 16-bit numbers.
    void RaiseMDIKey(int KeyCode, int Shift, bool KeyUp);
};

} // namespace cofrelis::menus
