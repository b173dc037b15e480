/*
 * Lets the user pick a new place for one I/O point. It shows a unit list and, for the chosen unit,
 * the positions TlvPointMove offers; each list item keeps its unit id or position index in
 * Qt::UserRole. Choosing a unit refills the positions and may widen the dialog. OK, or a
 * double-click on a position, hands the unit and index to TlvPointMove::Move. A successful move
 * marks the data changed and tells the window above the opener about each affected unit. The
 * accessors read from that same TlvPointMove.
 */
#include "dialogs/units/TlvDlgMovePoint.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "dialogs/units/TlvUnitPositionListDialog.h"
#include "model/TlvModelContext.h"
#include "model/TlvPointMove.h"

const DialogDefinition TlvDlgMovePoint::kSpec{801, 0, "Move Point To", "Move I/O Point", {}, 6001, true};

TlvDlgMovePoint::TlvDlgMovePoint(DialogServices& app, int sourceUnitId, int pointId, const TlvTypeMask& pointType,
                                 bool sameUnitOnly, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_move(std::make_unique<TlvPointMove>(app.IoUnitData(), app.Definitions(), sourceUnitId, pointId, pointType,
                                            sameUnitOnly)),
      m_pointType(pointType),
      m_units(WithId(new QListWidget(this), kUnits)),
      m_points(WithId(new QListWidget(this), kPoints)) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    for (const auto& [label, list] : {std::pair{"I/O &Units:", m_units}, std::pair{"&Points:", m_points}}) {
        auto* column = new QVBoxLayout;
        auto* title = new QLabel(QString::fromLatin1(label), this);
        title->setBuddy(list);
        column->addWidget(title);
        column->addWidget(list, 1);
        lists->addLayout(column, 1);
    }
    m_units->setMinimumWidth(180);
    m_points->setMinimumWidth(kPointListWidth);
    layout->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOk);
    ok->setDefault(true);
    auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancel);
    auto* help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    for (QPushButton* button : {ok, cancel, help}) buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The source unit starts selected if it is in the list.
    for (const TlvPointMove::Unit& unit : m_move->Units()) {
        auto* entry = new QListWidgetItem(FromBytes(unit.name), m_units);
        entry->setData(Qt::UserRole, unit.id);
        if (unit.id == sourceUnitId) m_units->setCurrentItem(entry);
    }
    // This is connected only after the fill, so selecting the source unit above causes no refill.
    // The explicit FillPointList below fills the positions once.
    connect(m_units, &QListWidget::currentRowChanged, this, [this] { FillPointList(); });
    // A double-click acts as OK, even on a greyed position, which OnOK ignores.
    connect(m_points, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    m_units->setFocus(Qt::OtherFocusReason);
    FillPointList();
    resize(600, 420);
}

TlvDlgMovePoint::~TlvDlgMovePoint() = default;

int TlvDlgMovePoint::SourceUnitId() const { return m_move->SourceUnitId(); }
int TlvDlgMovePoint::PointId() const { return m_move->PointId(); }
int TlvDlgMovePoint::DestinationUnitId() const { return m_move->DestinationUnitId(); }
int TlvDlgMovePoint::NewIndex() const { return m_move->NewIndex(); }
int TlvDlgMovePoint::ChannelCount() const { return m_move->ChannelCount(); }

void TlvDlgMovePoint::FillPointList() {
    m_points->clear();
    const QListWidgetItem* unit = m_units->currentItem();
    m_destinationUnitId = unit != nullptr ? unit->data(Qt::UserRole).toInt() : -1;
    // With no unit selected, the id is -1 and the list stays empty; OK then finds no current item
    // and rejects.
    if (m_destinationUnitId < 0) return;
    const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
    for (const TlvPointMove::Target& target : m_move->Targets(m_destinationUnitId)) {
        auto* entry = new QListWidgetItem(FromBytes(target.text), m_points);
        entry->setData(Qt::UserRole, target.index);
        // A negative index marks a position that cannot be taken. It is shown grey here, and OnOK
        // ignores it.
        if (target.index < 0) entry->setForeground(grey);
    }
    // The width is rechecked on every refill, since each unit's texts differ in length.
    WidenForPoints();
}

void TlvDlgMovePoint::WidenForPoints() {
    // Every position's text shows whole ("used by" texts name a module and a unit): the list is
    // made as wide as its longest text beside its vertical scroll bar, within the screen.
    const int needed = m_points->sizeHintForColumn(0) + 2 * m_points->frameWidth() +
                       m_points->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_points) + 8;
    const QScreen* screen = this->screen();
    // On a 1920-pixel-wide screen, room is 1920 - 180 - 60 = 1680. A need of 2000 gives 1680. A
    // need of 500 gives 500. With no screen, the need is taken whole.
    const int room = screen ? screen->availableSize().width() - m_units->minimumWidth() - 60 : needed;
    const int wanted = std::min(needed, std::max(room, kPointListWidth));
    // The list only grows: switching to a unit with shorter texts never lowers the minimum.
    if (wanted <= m_points->minimumWidth()) return;
    const int grow = wanted - std::max(m_points->width(), m_points->minimumWidth());
    m_points->setMinimumWidth(wanted);
    // Shown, the dialog keeps its width fixed: it grows by what the list lacks.
    if (isVisible() && grow > 0) setFixedWidth(width() + grow);
}

void TlvDlgMovePoint::OnOK() {
    const QListWidgetItem* entry = m_points->currentItem();
    if (entry == nullptr) {
        // Nothing was chosen, so nothing moved: the opener must not redraw as after a move.
        reject();
        return;
    }
    const int index = entry->data(Qt::UserRole).toInt();
    // A greyed position does nothing, and the dialog stays open.
    if (index < 0) return;
    const TlvPointMove::Result result = m_move->Move(m_destinationUnitId, index, App().ModelContext().tree);
    const std::string caption = DialogServices::kCaption;
    switch (result) {
    // Both refusals show a warning and leave the dialog open for another choice, with nothing
    // marked changed.
    case TlvPointMove::kInconsistent:
        App().Ui().Message(TlvPointMove::kInconsistentText, caption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    case TlvPointMove::kNeedsPair:
        App().Ui().Message(TlvPointMove::kNeedsPairText, caption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return;
    case TlvPointMove::kMoved: break;
    // Any other result returns quietly, and the dialog stays open.
    default: return;
    }
    App().NoteDataChanged();
    QWidget* opener = parentWidget();
    // The notice goes to the opener's parent, not the opener. When source and destination are the
    // same, that unit is notified once.
    QWidget* target = opener != nullptr ? opener->parentWidget() : nullptr;
    TlvUnitPositionListDialog::NotifyUnitChanged(target, SourceUnitId());
    if (DestinationUnitId() != SourceUnitId()) TlvUnitPositionListDialog::NotifyUnitChanged(target, DestinationUnitId());
    accept();
}

void TlvDlgMovePoint::showEvent(QShowEvent* event) {
    TlvSelkinDialog::showEvent(event);
    // Only the height may change.
    setMinimumHeight(200);
    // This runs after the base showEvent, so the laid-out width is the one fixed. WidenForPoints
    // may later raise it.
    setFixedWidth(width());
}
