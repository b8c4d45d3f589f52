#pragma once
// Class: TForm30 (Form30)
// The pulsar-list window, which "Show all PSR List" fills with every pulsar of the
// current band; Label1 names the order of the list.

#include "FormsForm.h"
#include "ui_PulsarListWindow.h"

#include <QStringList>

#include <vector>

class TForm30 : public TForm, public Ui::Form30 {
public:
    explicit TForm30(QWidget* parent = nullptr);

    void Button2Click(QObject* Sender); // "Exit"

    // Shows the list: the window's caption, the observing frequency (Label2), the fourteen
    // columns and one row per pulsar (the texts after the first, one-pixel column).
    void ShowPulsarList(const QString& Caption, const QString& FrequencyText,
                        const std::vector<QStringList>& Rows);
    // Label1: the name of the order the band tables are in.
    void ShowOrder(const QString& OrderName);
};

extern TForm30* Form30;
