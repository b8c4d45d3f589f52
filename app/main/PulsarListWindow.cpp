// The pulsar-list window.

#include "PulsarListWindow.h"

#include "MainWindow.h"

#include <QHeaderView>

#include <functional>

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->OnClick = std::bind_front(&TForm30::Button2Click, this);
}

void TForm30::ShowPulsarList(const QString& Caption, const QString& FrequencyText,
                             const std::vector<QStringList>& Rows) {
    SetCaption(Caption);
    Label2->SetCaption(FrequencyText);
    TListView* const list = ListView1;
    list->ClearColumns();
    list->ClearItems();
    list->header()->setMinimumSectionSize(1); // the first column is one pixel wide
    Show();
    const struct {
        const char* Caption;
        int Width;
        TAlignment Alignment;
    } columns[] = {{" ", 1, taLeftJustify},
                   {"PSR #", 45, taLeftJustify},
                   {"PSR name", 75, taLeftJustify},
                   {"RA(Deg)", 80, taRightJustify},
                   {"DEC(Deg)", 60, taRightJustify},
                   {"DM(cm^-3 pc)", 80, taRightJustify},
                   {"W50(ms)", 80, taRightJustify},
                   {"S400(mJy)", 80, taRightJustify},
                   {"S1400(mJy)", 80, taRightJustify},
                   {"S3000(mJy)", 80, taRightJustify},
                   {"Barycentric Period(sec.)", 130, taRightJustify},
                   {"Distance (kpc)", 90, taRightJustify},
                   {"Age (years)", 80, taRightJustify},
                   {"Expected S/N", 80, taRightJustify}};
    for (const auto& column : columns)
        list->AddColumn(QLatin1String(column.Caption), column.Width, column.Alignment);

    // The rows go in with one repaint at the end.
    list->setUpdatesEnabled(false);
    for (const QStringList& row : Rows)
        list->AddItem(QString(), row);
    list->setUpdatesEnabled(true);
    list->Show();
    Repaint();
}

void TForm30::ShowOrder(const QString& OrderName) {
    Label1->SetCaption(OrderName);
}

void TForm30::Button2Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}
