/*
 * Shows at most one splash picture, centred over its owner or the screen. The picture hides itself
 * when its timer runs out, or on the first key press or mouse click anywhere in the application.
 * g_splash points to the splash being shown, and g_enabled lets the program turn the splash off.
 * HideSplashScreen clears g_splash before hiding, then deletes the widget later.
 */
#include "app/TlvSplashScreen.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include "app/ShellImages.h"
#include "controls/TlvBitmap.h"

namespace {

bool g_enabled = true;
QPointer<TlvSplashScreen> g_splash;

}  // namespace

void TlvSplashScreen::EnableSplashScreen(bool enable) { g_enabled = enable; }

bool TlvSplashScreen::IsEnabled() { return g_enabled; }

TlvSplashScreen* TlvSplashScreen::Current() { return g_splash.data(); }

void TlvSplashScreen::ShowSplashScreen(QWidget* owner, const QString& path) {
    // Does nothing while disabled or while a splash is already shown.
    if (!g_enabled || g_splash) return;
    TlvBitmap bitmap;
    QPixmap picture;
    if (!path.isEmpty() && bitmap.LoadFromFile(path)) picture = bitmap.Pixmap();
    // Uses the built-in picture when there is no path or the file cannot be loaded.
    if (picture.isNull()) picture = QPixmap::fromImage(shell_images::Load(shell_images::kSplash));
    if (picture.isNull()) return;
    g_splash = new TlvSplashScreen(owner, picture);
    g_splash->show();
    // Paints at once, before the event loop runs.
    g_splash->repaint();
}

void TlvSplashScreen::HideSplashScreen() {
    TlvSplashScreen* splash = g_splash.data();
    if (!splash) return;
    // Cleared first, so that later calls from the timer or the filter find nothing to hide.
    g_splash = nullptr;
    // A guarded pointer reads as null if the owner is destroyed before the update.
    QPointer<QWidget> owner = splash->m_owner;
    splash->hide();
    splash->deleteLater();
    if (owner) owner->update();
}

TlvSplashScreen::TlvSplashScreen(QWidget* owner, const QPixmap& picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture),
      m_owner(owner) {
    setObjectName(QStringLiteral("SplashScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    // Centres on the visible owner's frame, else on its screen, else on an 800 by 600 area.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                                                   : (screen() ? screen()->geometry() : QRect(0, 0, 800, 600));
    move(area.center() - rect().center());
    // An application-wide filter sees every key press and click, whichever widget gets it.
    qApp->installEventFilter(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [] { HideSplashScreen(); });
    m_timer.start(kShowMilliseconds);
}

TlvSplashScreen::~TlvSplashScreen() {
    if (qApp) qApp->removeEventFilter(this);
}

bool TlvSplashScreen::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // A splash that is already hidden but not yet deleted ignores further input.
            if (g_splash == this) HideSplashScreen();
            break;
        default: break;
    }
    return false;  // the key or click still reaches its target
}

void TlvSplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
