// The hint rule: which control's hint shows under the mouse, when it appears and when it goes.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A control's hint is its toolTip. Its ShowHint is the dynamic property "ShowHint" when set
// (ParentShowHint off); without it the control takes ShowHint from its parent; a window's is off.
class HintManager final : public QObject {
    Q_OBJECT

public:
    static constexpr int ShowDelay = 500;
    static constexpr int HideDelay = 2500;

    HintManager();

    // Hides a shown hint and forgets a pending one.
    void cancel();
    // The control whose hint is on screen, or null.
    QWidget* shownFor() const;

    static void setShowHint(QWidget* control, bool on);
    static bool showHint(const QWidget* control);
    // Nearest control outward from `under` whose ShowHint is on, or null.
    static QWidget* hintControl(QWidget* under);
    // The hint text that `control` shows: its own hint or the nearest enclosing non-empty one.
    static QString hintText(const QWidget* control);
    // Sets every control's accessible description under `root` to the hint it shows, followed
    // by the unit of an entry field.
    static void updateDescriptions(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseOver(QWidget* under, QPoint globalPos);
    void showPending();
    void expire();
    void hideTip();

    QTimer showTimer_;
    QTimer hideTimer_;
    QPointer<QWidget> pending_;
    QPointer<QWidget> shown_;
    QPointer<QWidget> expired_;
    QPoint position_;
};
