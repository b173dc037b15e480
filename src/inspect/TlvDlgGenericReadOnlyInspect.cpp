/*
 * Provides the Inspect window's read-only report pane. The constructor places a fixed-pitch text
 * box, a Refresh button (also F5) and a hidden Alert button, and registers them with a layout
 * helper that relays them out on resize once OnInitDialog has run. ReadFromDevice starts one
 * device job through the host: a worker lambda opens the device and has the mode's report reader
 * fill a ReportTrip, and the completion lambda either shows an error status and empties the box,
 * or shows the text and a completion status. For Status Read, the CMM_StatusRead object shared
 * between pane and job decides whether the Alert button shows a red or yellow sign, and OnAlert
 * lists its lines.
 */
#include "inspect/TlvDlgGenericReadOnlyInspect.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include "controls/FixedPitchFont.h"
#include "app/DialogServices.h"
#include "app/TlvDlgMessageList.h"
#include "controls/ControlIds.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/InspectReports.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"

namespace {

// The report's trip: its text and whether the unit is of type 88 (its short report).
struct ReportTrip : DeviceOperationResult {
    std::string text;
    // Set by the report reader; with the Digital Bank mode it chooses the short-report path that
    // does not keep the scroll position.
    bool unitType88 = false;
};

// The alert signs: a triangle with an exclamation mark, red (rules) or yellow (warnings).
QIcon AlertSign(const QColor& fill) {
    // Drawn at 32 by 32 and shown at the 24 by 24 icon size the Alert button sets, so the sign is
    // scaled down rather than up.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(16, 2);
    triangle.lineTo(30, 29);
    triangle.lineTo(2, 29);
    triangle.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(14.5, 10, 3, 11));
    painter.drawEllipse(QRectF(14.25, 23, 3.5, 3.5));
    return QIcon(pixmap);
}

}  // namespace

const DialogDefinition TlvDlgGenericReadOnlyInspect::kSpec{6851, 6851, "", nullptr, {}, 0, true};

TlvDlgGenericReadOnlyInspect::TlvDlgGenericReadOnlyInspect(DialogServices& app, QWidget* parent,
                                                           TlvInspectHost* host, int mode)
    : TlvSelkinDialog(app, kSpec, DialogMode::Pane, parent),
      m_host(host),
      m_mode(mode),
      m_status(std::make_shared<CMM_StatusRead>(app.ProgramFolder())) {
    // A plain widget flag embeds the pane in the Inspect window instead of opening it as a
    // top-level window.
    setWindowFlags(Qt::Widget);
    ResizeInDialogUnits(450, 264);
    m_report = WithId(new QPlainTextEdit(this), kReport);
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(ReportFont());
    PlaceInDialogUnits(m_report, 7, 7, 394, 250);
    m_refresh = WithId(new QPushButton(QStringLiteral("Refresh"), this), kRefresh);
    m_refresh->setDefault(true);
    PlaceInDialogUnits(m_refresh, 408, 7, 36, 14);
    m_alert = WithId(new QPushButton(this), kAlert);
    m_alert->setIconSize(QSize(24, 24));
    PlaceInDialogUnits(m_alert, 414, 26, 24, 24);
    m_alert->hide();
    connect(m_refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
    connect(m_alert, &QPushButton::clicked, this, [this] { OnAlert(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { ReadFromDevice(); });
    setFocusProxy(m_report);
    // Registered at the designed size: the Inspect window may size the pane before it is first shown.
    m_layout.AddControl(kReport, this, 0, 0);
    m_layout.AddControl(kRefresh, this, 2, 1);
    m_layout.AddControl(kAlert, this, 2, 1);
}

TlvDlgGenericReadOnlyInspect::~TlvDlgGenericReadOnlyInspect() = default;

QFont TlvDlgGenericReadOnlyInspect::ReportFont() {
    return FixedPitchFont(9);
}

void TlvDlgGenericReadOnlyInspect::OnInitDialog() {
    // Until this is set, resizeEvent skips relayout, so early resizes before the dialog is
    // initialised do not place the controls.
    m_initialised = true;
    m_layout.Relayout(this);
}

void TlvDlgGenericReadOnlyInspect::resizeEvent(QResizeEvent* event) {
    TlvSelkinDialog::resizeEvent(event);
    // A zero width, as while the pane is collapsed, would lay the controls out into nothing, so it
    // is skipped.
    if (width() > 0 && m_initialised) m_layout.Relayout(this);
}

void TlvDlgGenericReadOnlyInspect::focusInEvent(QFocusEvent* event) {
    TlvSelkinDialog::focusInEvent(event);
    // Focus arriving on the pane goes straight on to the report, so keyboard scrolling works
    // without a click.
    m_report->setFocus();
}

void TlvDlgGenericReadOnlyInspect::reject() {
    // Escape or close asks the host to close its window instead of hiding the pane; without a host
    // nothing happens.
    if (m_host) m_host->CloseWindow();
}

void TlvDlgGenericReadOnlyInspect::ReadFromDevice() {
    // A refresh while a device job is running is dropped, not queued.
    if (!m_host || m_host->IsDeviceJobRunning()) return;
    m_host->SetStatusText(QStringLiteral("Attempting to read information..."));
    // The alert is hidden and its icon number reset before the read, so a failed read never leaves
    // an old alert showing.
    m_alert->hide();
    m_alertIcon = 0;
    // The shared status object and the mode are copied so the worker lambda needs nothing of the
    // pane.
    auto status = m_status;
    const int mode = m_mode;
    // Nothing here writes to the device, the power-up flag included: the report is where a
    // restarted device shows "PUC Needed", so its opens leave the flag alone.
    StartDeviceOperation<ReportTrip>(
        *m_host, this,
        MakeDeviceTrip<ReportTrip, TlvFrellIoMemMap4096>(
            OpenerFor(CaptureDeviceTarget(*m_host), DeviceOpenOptions(std::nullopt, true)),
            [status, mode](TlvFrellIoMemMap4096& client, const StopCheck& stop, ReportTrip& report) {
                // The reader's return value becomes the trip's code, which the completion tests
                // before trusting the text.
                return inspect_reports::ReadReport(mode, client, *status, stop, &report.text, &report.unitType88);
            }),
        [this](const ReportTrip& report) {
            const int result = report.code;
            // Status Read accepts any result DeviceAnswered counts as an answer; every other mode
            // needs exact success.
            const bool accepted = m_mode == inspect_reports::kStatusRead ? DeviceAnswered(result) : result == kMemMapSuccess;
            if (!accepted) {
                std::string text;
                FormatDeviceErrorText(result, &text);
                m_host->SetStatusText(QStringLiteral("Error reading area: ") + QString::fromLatin1(text));
                // The old report is cleared so it cannot be taken for the result of the failed
                // read.
                m_report->clear();
                return;
            }
            // The short report of unit type 88 is set without keeping the reader's place.
            if (m_mode == inspect_reports::kDigitalBank && report.unitType88) {
                // Carriage returns are stripped so CR LF line ends become single newlines in the
                // box.
                m_report->setPlainText(QString::fromLatin1(report.text).remove(QLatin1Char('\r')));
            } else {
                ShowReport(report.text);
            }
            m_host->SetStatusText(
                QString::fromLatin1(inspect_reports::CompletionText(m_mode, report.unitType88)));
            // Only Status Read fills the diagnostics the alert level is based on, so other modes
            // stop here with the button hidden.
            if (m_mode != inspect_reports::kStatusRead) return;
            const auto level = inspect_reports::StatusAlertLevel(*m_status);
            if (level == inspect_reports::AlertLevel::None) return;
            const bool red = level == inspect_reports::AlertLevel::Rules;
            const int icon = red ? kRedAlertIcon : kYellowAlertIcon;
            QIcon& sign = red ? m_redSign : m_yellowSign;
            // Each colour's sign is drawn on first need and then reused for every later read.
            if (sign.isNull()) sign = AlertSign(red ? QColor(220, 0, 0) : QColor(255, 210, 0));
            // Comparing cache keys avoids setting the same icon again when consecutive reads give
            // the same level.
            if (m_alert->icon().cacheKey() != sign.cacheKey()) m_alert->setIcon(sign);
            m_alertIcon = icon;
            m_alert->show();
        });
}

void TlvDlgGenericReadOnlyInspect::ShowReport(const std::string& text) {
    // Set once, then scrolled back to the line that was on top.
    const int top = m_report->verticalScrollBar()->value();
    m_report->setPlainText(QString::fromLatin1(text).remove(QLatin1Char('\r')));
    m_report->verticalScrollBar()->setValue(top);
}

std::vector<std::string> TlvDlgGenericReadOnlyInspect::AlertLines() const {
    return inspect_reports::StatusAlertLines(*m_status);
}

void TlvDlgGenericReadOnlyInspect::OnAlert() {
    const auto lines = AlertLines();
    // Without diagnostics no dialog opens.
    if (lines.empty()) return;
    TlvDlgMessageList dialog(lines, kAlertTitle, nullptr);
    dialog.exec();
}
