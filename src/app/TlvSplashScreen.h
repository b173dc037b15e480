#pragma once
// The picture shown while the main window is made: the image file given (the program folder's
// "korelix_splash.bmp"), else the built-in image. It goes after three seconds, or at the first
// key or mouse-button press anywhere in the program, which still reaches its target. At most
// one exists; the command line can turn it off.

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TlvSplashScreen final : public QWidget {
public:
    static constexpr int kShowMilliseconds = 3000;

    static void EnableSplashScreen(bool enable);
    static bool IsEnabled();
    // Shows the splash over the owner (centred on the screen while the owner is not visible)
    // unless it is disabled or one is shown. An empty path or an unreadable file: the built-in
    // image.
    static void ShowSplashScreen(QWidget* owner, const QString& path);
    static void HideSplashScreen();
    // The splash that is shown; null when none.
    static TlvSplashScreen* Current();

    const QPixmap& Picture() const { return m_picture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TlvSplashScreen(QWidget* owner, const QPixmap& picture);
    ~TlvSplashScreen() override;

    QPixmap m_picture;
    QPointer<QWidget> m_owner;
    QTimer m_timer;
};
