// The controls of the forms kit.

#include "FormsControls.h"

#include "RtlDateTime.h"
#include "RtlFileGate.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QResource>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Keeps a user's edit of a TEdit within its MaxLength and NumbersOnly limits. Only edits made
// while an input event is handled are checked; text written by code is kept even when it
// breaks the limits, as the original entry keeps it.
class TEditLimits : public QValidator {
public:
    explicit TEditLimits(TEdit* edit) : QValidator(edit), FEdit(edit) {}
    State validate(QString& input, int&) const override {
        return FEdit->AcceptsUserEdit(input) ? Acceptable : Invalid;
    }

private:
    TEdit* FEdit;
};

// The character the original's key-press event reports for a key event, or a null character
// for keys that raise none.
QChar TypedChar(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Delete:
        // Some desktops report Delete with the text DEL; it types no character.
        return QChar();
    default:
        break;
    }
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

Qt::Alignment ToQtAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(QWidget* parent) : TControl<QPushButton>(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TButton::Click() {
    RunFromCode([this] {
        if (OnClick)
            OnClick(this);
    });
}

// ---- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {
    setValidator(new TEditLimits(this));
    connect(this, &QLineEdit::textChanged, this, &TEdit::TextChanged);
}

void TEdit::SetText(const QString& text) {
    if (text == this->text())
        return;
    // Text written by code is kept whole, whatever the limits on typing.
    {
        const QScopedValueRollback<bool> writing(FWriting, true);
        const QScopedValueRollback<bool> fromCode(FUserInput, false);
        setText(text);
    }
    FLastText = this->text();
    RunFromCode([this] {
        if (OnChange)
            OnChange(this);
    });
}

void TEdit::TextChanged(const QString& text) {
    FLastText = text;
    if (FWriting)
        return;
    RunGuarded([this] {
        if (OnChange)
            OnChange(this);
    });
}

bool TEdit::AcceptsUserEdit(const QString& candidate) const {
    if (!FUserInput)
        return true;
    const QString& before = FLastText;
    if (FMaxLength > 0 && candidate.size() > before.size() && candidate.size() > FMaxLength)
        return false;
    if (FNumbersOnly) {
        // The inserted part lies between the common head and the common tail of the texts.
        qsizetype head = 0;
        const qsizetype shorter = std::min(before.size(), candidate.size());
        while (head < shorter && before[head] == candidate[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head &&
               before[before.size() - 1 - tail] == candidate[candidate.size() - 1 - tail])
            ++tail;
        for (qsizetype i = head; i < candidate.size() - tail; ++i) {
            if (candidate[i] < QLatin1Char('0') || candidate[i] > QLatin1Char('9'))
                return false;
        }
    }
    return true;
}

bool TEdit::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut: {
        const QScopedValueRollback<bool> typing(FUserInput, true);
        return QLineEdit::event(event);
    }
    default:
        return QLineEdit::event(event);
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = TypedChar(event);
    if (typed.isNull() || !OnKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed;
    bool handled = false;
    RunGuarded([&] {
        OnKeyPress(this, key);
        handled = true;
    });
    if (!handled || key.isNull()) {
        // Dropped by the handler (or the handler failed): the key does nothing.
        event->accept();
        return;
    }
    if (key == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Replaced by another character.
    int code = Qt::Key_unknown;
    if (key == QChar(8))
        code = Qt::Key_Backspace;
    else if (key == QChar(13))
        code = Qt::Key_Return;
    else if (key == QChar(27))
        code = Qt::Key_Escape;
    QKeyEvent replaced(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat() || !OnKeyUp)
        return;
    int key = event->key();
    RunGuarded([&] { OnKeyUp(this, key, event->modifiers()); });
}

// ---- TLabel ----------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : TControl<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
}

// ---- TComboBox -------------------------------------------------------------------------------

TComboBox::TComboBox(QWidget* parent) : TControl<QComboBox>(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        RunGuarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

void TComboBox::AddItem(const QString& item) {
    // Qt chooses the first entry of an empty list by itself; the original chooses none.
    const int chosen = currentIndex();
    addItem(item);
    setCurrentIndex(chosen);
}

// ---- TListBox --------------------------------------------------------------------------------

TListBox::TListBox(QWidget* parent) : TControl<QListWidget>(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QAbstractItemView::clicked, this, [this] {
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

QStringList TListBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

QString TListBox::Item(int index) const {
    const QListWidgetItem* line = item(index);
    return line ? line->text() : QString();
}

int TListBox::ItemIndex() const {
    const QListWidgetItem* line = currentItem();
    return line && line->isSelected() ? row(line) : -1;
}

void TListBox::SetItemIndex(int index) {
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentRow(-1);
    }
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before) {
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    }
}

// ---- TListView -------------------------------------------------------------------------------

namespace {
// Draws a list view's cells on one line: the line breaks of a text are left out.
class TSingleLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base class has turned line feeds into line separators.
        option->text.remove(QChar::LineSeparator).remove(QLatin1Char('\n'));
    }
};
} // namespace

TListView::TListView(QWidget* parent) : TControl<QTreeWidget>(parent) {
    setItemDelegate(new TSingleLineDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setColumnCount(0);
}

void TListView::AddColumn(const QString& caption, int width, TAlignment alignment) {
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    headerItem()->setTextAlignment(column, ToQtAlignment(alignment));
    FAlignments.resize(column + 1, taLeftJustify);
    FAlignments[column] = alignment;
    FGivenWidths.resize(column + 1, 0);
    FGivenWidths[column] = width;
    FitColumnToCaption(column);
}

void TListView::FitColumnToCaption(int column) {
    const int needed =
        headerItem()->text(column).trimmed().isEmpty() ? 0 : header()->sectionSizeHint(column);
    setColumnWidth(column, std::max(FGivenWidths[column], needed));
}

void TListView::changeEvent(QEvent* event) {
    TControl<QTreeWidget>::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        QFont captions = font();
        captions.setBold(false);
        header()->setFont(captions);
        for (int column = 0; column < columnCount(); ++column)
            FitColumnToCaption(column);
    }
}

void TListView::ClearColumns() {
    setColumnCount(0);
    FAlignments.clear();
    FGivenWidths.clear();
}

QString TListView::ColumnCaption(int column) const {
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

TAlignment TListView::ColumnAlignment(int column) const {
    return column >= 0 && column < static_cast<int>(FAlignments.size()) ? FAlignments[column]
                                                                        : taLeftJustify;
}

int TListView::AddItem(const QString& caption, const QStringList& subItems) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, caption);
    for (qsizetype i = 0; i < subItems.size(); ++i)
        item->setText(static_cast<int>(i) + 1, subItems[i]);
    for (int column = 0; column < static_cast<int>(FAlignments.size()); ++column)
        item->setTextAlignment(column, ToQtAlignment(FAlignments[column]));
    addTopLevelItem(item);
    return topLevelItemCount() - 1;
}

QString TListView::ItemCaption(int item) const {
    const QTreeWidgetItem* line = topLevelItem(item);
    return line ? line->text(0) : QString();
}

QString TListView::SubItem(int item, int index) const {
    const QTreeWidgetItem* line = topLevelItem(item);
    return line && index >= 0 ? line->text(index + 1) : QString();
}

// ---- TRadioButton ----------------------------------------------------------------------------

TRadioButton::TRadioButton(QWidget* parent) : TControl<QRadioButton>(parent) {
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (!checked || FWriting)
            return;
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == isChecked())
        return;
    {
        const QScopedValueRollback<bool> writing(FWriting, true);
        // Qt keeps the checked button of a group checked; code may uncheck it (leaving none).
        const bool exclusive = autoExclusive();
        if (!checked)
            setAutoExclusive(false);
        setChecked(checked);
        setAutoExclusive(exclusive);
    }
    if (checked)
        Click();
}

void TRadioButton::Click() {
    RunFromCode([this] {
        if (OnClick)
            OnClick(this);
    });
}

// ---- TCheckBox -------------------------------------------------------------------------------

TCheckBox::TCheckBox(QWidget* parent) : TControl<QCheckBox>(parent) {
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (FWriting)
            return;
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == isChecked())
        return;
    {
        const QScopedValueRollback<bool> writing(FWriting, true);
        setChecked(checked);
    }
    Click();
}

void TCheckBox::Click() {
    RunFromCode([this] {
        if (OnClick)
            OnClick(this);
    });
}

// ---- TScrollBar ------------------------------------------------------------------------------

TScrollBar::TScrollBar(QWidget* parent) : TControl<QScrollBar>(parent) {
    setOrientation(Qt::Horizontal);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            FLastCode = scLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            FLastCode = scLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            FLastCode = scPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            FLastCode = scPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            FLastCode = scTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            FLastCode = scBottom;
            break;
        case QAbstractSlider::SliderMove:
            FLastCode = scTrack;
            break;
        default:
            FLastCode = scPosition;
            break;
        }
    });
    connect(this, &QAbstractSlider::valueChanged, this, &TScrollBar::ValueChanged);
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
    // Left and up lower the position, right and down raise it, whatever the orientation.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TScrollBar::ValueChanged(int value) {
    if (FWriting || !OnScroll)
        return;
    const TScrollCode code = FLastCode;
    FLastCode = scPosition;
    RunGuarded([&] {
        int position = value;
        OnScroll(this, code, position);
        if (position != value)
            SetPosition(position);
    });
}

// ---- TPanel ----------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : TControl<QFrame>(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // A panel covers what lies beneath it.
    setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (FCaption.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}

// ---- TBevel ----------------------------------------------------------------------------------

TBevel::TBevel(QWidget* parent) : TControl<QFrame>(parent) {
    // Drawn under its neighbours and transparent to the mouse, as a bevel is painted on its
    // parent's surface.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lower();
    ApplyLook();
}

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    ApplyLook();
}

void TBevel::SetStyle(TBevelStyle style) {
    FStyle = style;
    ApplyLook();
}

void TBevel::ApplyLook() {
    const int shadow = FStyle == bsLowered ? QFrame::Sunken : QFrame::Raised;
    setFrameStyle((FShape == bsBox ? QFrame::Panel : QFrame::Box) | shadow);
    setLineWidth(1);
    setMidLineWidth(0);
}

// ---- TImage ----------------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : TControl<QLabel>(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

bool TImage::LoadFromFile(const QString& fileName) {
    QImage picture;
    if (fileName.startsWith(u':')) {
        // A resource compiled into the program, no file.
        picture = QImage::fromData(QResource(fileName).uncompressedData());
    } else {
        // Through the file gate: a pipe or a device is refused at once, a link another account
        // put in a shared folder is not followed. The name's suffix still hints the format.
        TGateFile opened = OpenFile(fileName, TFileUse::Read);
        QFile file;
        if (!opened || !file.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return false;
        opened.Take();
        picture = QImageReader(&file, QFileInfo(fileName).suffix().toLower().toLatin1()).read();
    }
    if (picture.isNull())
        return false;
    SetPicture(picture);
    return true;
}

QImage TImage::Picture() const {
    return pixmap().toImage();
}

void TImage::SetPicture(const QImage& picture) {
    setPixmap(QPixmap::fromImage(picture));
}

// ---- TMemo -----------------------------------------------------------------------------------

TMemo::TMemo(QWidget* parent) : TControl<QPlainTextEdit>(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::TextChanged);
}

void TMemo::SetText(const QString& text) {
    if (text == toPlainText())
        return;
    {
        const QScopedValueRollback<bool> writing(FWriting, true);
        setPlainText(text);
    }
    FLastText = toPlainText();
    RunFromCode([this] {
        if (OnChange)
            OnChange(this);
    });
}

QStringList TMemo::Lines() const {
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines) {
    SetText(lines.join(QLatin1Char('\n')));
}

void TMemo::AddLine(const QString& line) {
    const QString text = toPlainText();
    SetText(text.isEmpty() ? line : text + QLatin1Char('\n') + line);
}

void TMemo::TextChanged() {
    // QPlainTextEdit also reports format-only changes; only a different text counts.
    const QString text = toPlainText();
    if (FWriting || text == FLastText)
        return;
    FLastText = text;
    RunGuarded([this] {
        if (OnChange)
            OnChange(this);
    });
}

// ---- TDateTimePicker -------------------------------------------------------------------------

TDateTimePicker::TDateTimePicker(QWidget* parent) : TControl<QDateEdit>(parent) {
    setCalendarPopup(true);
    // Typed text, pasted or dropped, never reaches the date.
    lineEdit()->setReadOnly(true);
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(Now(), year, month, day);
    setDate(QDate(year, month, day));
    // The calendar reports every choice, also of the date already shown (which changes no
    // date and so raises no dateChanged); moving through the calendar is no choice.
    const QCalendarWidget* calendar = calendarWidget();
    connect(calendar, &QCalendarWidget::clicked, this, &TDateTimePicker::Chosen);
    connect(calendar, &QCalendarWidget::activated, this, &TDateTimePicker::Chosen);
}

void TDateTimePicker::SetDate(const QDate& date) {
    setDate(date);
}

void TDateTimePicker::Chosen(const QDate& date) {
    if (!date.isValid())
        return;
    setDate(date);
    RunGuarded([this] {
        if (OnChange)
            OnChange(this);
    });
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    // Only moving the focus and opening the calendar get through; keys that would type or step
    // the date go to the window.
    const bool opens = event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier);
    if (opens || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QDateEdit::keyPressEvent(event);
    else
        event->ignore();
}

void TDateTimePicker::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void TDateTimePicker::contextMenuEvent(QContextMenuEvent* event) {
    event->ignore();
}

// ---- TMonthCalendar --------------------------------------------------------------------------

TMonthCalendar::TMonthCalendar(QWidget* parent) : TControl<QCalendarWidget>(parent) {
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (FWriting)
            return;
        RunGuarded([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TMonthCalendar::SetDate(const QDate& date) {
    const QScopedValueRollback<bool> writing(FWriting, true);
    setSelectedDate(date);
}
