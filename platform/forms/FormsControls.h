#pragma once
// The controls of the forms kit. Each subclasses its Qt widget, so a .ui layout can promote a
// widget to it, and keeps the original framework's properties and event rules:
// - Click() runs a button's OnClick whether the button is enabled, visible or on screen.
// - An edit's OnChange fires on typing and on writes from code, only when the text changes.
// - A drop-down's OnChange and a scroll bar's OnScroll fire only on user action (a drop-down
//   also when the user chooses the entry already shown); writes from code fire nothing.
// - Checking a radio button from code fires its OnClick when it was not checked.
// - Selecting a list box entry from code fires nothing.
// Handlers of user actions run guarded, handlers raised from code run inside their caller
// (FormsEvents.h). Use the kit's setters (SetText, SetChecked ...), not the Qt ones, where the
// rules matter.

#include "FormsEvents.h"
#include "RtlTypes.h"

#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>

// Alignment of text in a list view column.

// The properties every control shares, on top of its Qt widget. Enabled and Visible are the
// control's own settings (a control keeps them while its window is disabled or hidden);
// positions are in the parent's client coordinates, for a window on the screen with its frame.
template <class QtWidget> class TControl : public QtWidget {
public:
    using QtWidget::QtWidget;

    QString Name() const { return this->objectName(); }

    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    bool Visible() const { return this->isWindow() ? this->isVisible() : !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    int Left() const { return this->isWindow() ? this->frameGeometry().x() : this->x(); }
    int Top() const { return this->isWindow() ? this->frameGeometry().y() : this->y(); }
    int Width() const { return this->isWindow() ? this->frameGeometry().width() : this->width(); }
    int Height() const {
        return this->isWindow() ? this->frameGeometry().height() : this->height();
    }
    void SetLeft(int left) { this->move(left, Top()); }
    void SetTop(int top) { this->move(Left(), top); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    void SetBounds(int left, int top, int width, int height) {
        this->move(left, top);
        const QSize frame = this->frameGeometry().size() - this->size();
        this->resize(std::max(0, width - frame.width()), std::max(0, height - frame.height()));
    }

    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }

    QFont Font() const { return this->font(); }
    void SetFont(const QFont& font) { this->setFont(font); }
    bool FontBold() const { return this->font().bold(); }
    void SetFontBold(bool bold) {
        QFont f = this->font();
        f.setBold(bold);
        this->setFont(f);
    }
    bool FontItalic() const { return this->font().italic(); }
    void SetFontItalic(bool italic) {
        QFont f = this->font();
        f.setItalic(italic);
        this->setFont(f);
    }
};

// Shows or hides, enables or disables a group of controls.
inline void SetControlsVisible(std::initializer_list<QWidget*> Controls, bool Visible) {
    for (QWidget* control : Controls)
        control->setVisible(Visible);
}
inline void SetControlsEnabled(std::initializer_list<QWidget*> Controls, bool Enabled) {
    for (QWidget* control : Controls)
        control->setEnabled(Enabled);
}

// A push button. OnClick runs on a user click (Qt lets only enabled, visible buttons be
// clicked) and on Click() from code, which ignores the button's state.
class TButton : public TControl<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void Click();

    TControlNotifyEvent OnClick;
};

// A one-line entry. OnChange fires when the text changes, by typing or by SetText; OnKeyPress
// may drop or replace a typed character; OnKeyUp reports released keys. MaxLength limits what
// the user types (0: no limit), not what code writes; NumbersOnly lets the user type digits
// only. Both can be set in a .ui layout as dynamic properties.
class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly)
public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void SetText(const QString& text);
    void Clear() { SetText(QString()); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength) { FMaxLength = std::max(0, maxLength); }
    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool numbersOnly) { FNumbersOnly = numbersOnly; }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    void SelectAll() { selectAll(); }

    TControlNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Whether a user edit from the previous text to the candidate keeps the limits.
    bool AcceptsUserEdit(const QString& candidate) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void TextChanged(const QString& text);

    QString FLastText;
    int FMaxLength = 0;
    bool FNumbersOnly = false;
    bool FWriting = false;   // SetText is writing the text
    bool FUserInput = false; // an input event (key, paste, drop, menu) is being handled
};

// A static text.
class TLabel : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
};

// A drop-down list. OnChange fires when the user chooses an entry, also the one already
// chosen; ItemIndex from code fires nothing. Entries added from code leave the choice as it was
// (none, ItemIndex -1, in a new list); SetItems replaces the entries and chooses none.
class TComboBox : public TControl<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    void ClearItems() { clear(); }
    int ItemCount() const { return count(); }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }

    TControlNotifyEvent OnChange;
};

// A list of lines. OnClick fires when the user clicks a line or moves the selection with the
// keys; ItemIndex from code fires nothing. ItemIndex is -1 when no line is selected.
class TListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);
    QStringList Items() const;
    void AddItem(const QString& item) { addItem(item); }
    void ClearItems() { clear(); }
    int ItemCount() const { return count(); }
    QString Item(int index) const;
    int ItemIndex() const;
    void SetItemIndex(int index);

    TControlNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A report-style list: columns with caption, width and alignment; items with a caption in the
// first column and sub-items in the following ones. Each cell shows one line: line breaks in a
// text are kept in the item but not drawn. Column captions are drawn in the regular weight of
// the list's font.
class TListView : public TControl<QTreeWidget> {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);
    // A column as wide as given, or as its caption needs to show whole in the list's font where
    // that is more (again when the font changes).
    void AddColumn(const QString& caption, int width, TAlignment alignment = taLeftJustify);
    void ClearColumns();
    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int column) const;
    int ColumnWidth(int column) const { return columnWidth(column); }
    TAlignment ColumnAlignment(int column) const;

    // Adds an item; returns its index.
    int AddItem(const QString& caption, const QStringList& subItems = {});
    void ClearItems() { clear(); }
    int ItemCount() const { return topLevelItemCount(); }
    QString ItemCaption(int item) const;
    // Sub-item `index` (from 0) of an item, shown in column index + 1; empty when absent.
    QString SubItem(int item, int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitColumnToCaption(int column);

    std::vector<TAlignment> FAlignments;
    std::vector<int> FGivenWidths;
};

// A radio button; buttons with the same parent exclude each other. OnClick fires when the
// user checks it, when code checks it while it was not checked, and on Click().
class TRadioButton : public TControl<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    void Click();

    TControlNotifyEvent OnClick;

private:
    bool FWriting = false;
};

// A check box. OnClick fires whenever the box changes, by the user or from code, and on
// Click().
class TCheckBox : public TControl<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    void Click();

    TControlNotifyEvent OnClick;

private:
    bool FWriting = false;
};

// What moved a scroll bar.
enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
// ScrollPos is the new position; a handler may change it, and the bar then takes that value.
using TScrollEvent = std::function<void(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar (slider). OnScroll fires only when the user moves it; Position from code fires
// nothing. A position outside Min..Max is brought into the range.
class TScrollBar : public TControl<QScrollBar> {
    Q_OBJECT
public:
    explicit TScrollBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int min) {
        Quietly([&] { setMinimum(min); });
    }
    int Max() const { return maximum(); }
    void SetMax(int max) {
        Quietly([&] { setMaximum(max); });
    }
    int Position() const { return value(); }
    void SetPosition(int position) {
        Quietly([&] { setValue(position); });
    }
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int step) { setSingleStep(step); }
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int step) { setPageStep(step); }

    TScrollEvent OnScroll;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class F> void Quietly(F&& write) {
        const QScopedValueRollback<bool> writing(FWriting, true);
        write();
    }
    void ValueChanged(int value);

    TScrollCode FLastCode = scPosition;
    bool FWriting = false;
};

// A raised panel that holds other controls, with an optional centred caption.
class TPanel : public TControl<QFrame> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
};

// A bevel: a lowered or raised box or frame drawn under the controls it surrounds; it takes no
// mouse input.
class TBevel : public TControl<QFrame> {
    Q_OBJECT
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ Style WRITE SetStyle)
public:
    enum TBevelShape { bsBox, bsFrame };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)

    explicit TBevel(QWidget* parent = nullptr);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

private:
    void ApplyLook();
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// A picture (JPEG, PNG or any format Qt reads), drawn at the control's top left corner.
class TImage : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    // Loads a picture file (or a Qt resource path); false when it cannot be read. A file is
    // opened through the file gate (RtlFileGate.h): a pipe or a device is refused.
    bool LoadFromFile(const QString& fileName);
    QImage Picture() const;
    void SetPicture(const QImage& picture);
};

// A multi-line text. OnChange fires when the text changes, by typing or from code.
class TMemo : public TControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    void AddLine(const QString& line);
    void Clear() { SetText(QString()); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    TControlNotifyEvent OnChange;

private:
    void TextChanged();
    QString FLastText;
    bool FWriting = false;
};

// A date chosen from a drop-down calendar; the date cannot be typed, stepped or scrolled.
// OnChange fires when the user chooses a date in the calendar, also the date already shown;
// Date from code fires nothing. It starts at today's date of the run time's clock.
class TDateTimePicker : public TControl<QDateEdit> {
    Q_OBJECT
public:
    explicit TDateTimePicker(QWidget* parent = nullptr);
    QDate Date() const { return date(); }
    void SetDate(const QDate& date);

    TControlNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Chosen(const QDate& date);
};

// A month calendar. OnClick fires when the user picks a date; Date from code fires nothing.
class TMonthCalendar : public TControl<QCalendarWidget> {
    Q_OBJECT
public:
    explicit TMonthCalendar(QWidget* parent = nullptr);
    QDate Date() const { return selectedDate(); }
    void SetDate(const QDate& date);

    TControlNotifyEvent OnClick;

private:
    bool FWriting = false;
};
