// The explanation windows' globals, and the creation of the explanation and release-history
// windows by number.

#include "ExplanationWindows.h"

#include "FormsApplication.h"
#include "ReleaseHistoryWindow.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
TForm11* Form11 = nullptr;
TForm17* Form17 = nullptr;
TForm18* Form18 = nullptr;
TForm19* Form19 = nullptr;
TForm20* Form20 = nullptr;
TForm21* Form21 = nullptr;
TForm23* Form23 = nullptr;
TForm24* Form24 = nullptr;
TForm25* Form25 = nullptr;
TForm26* Form26 = nullptr;
TForm27* Form27 = nullptr;
TForm28* Form28 = nullptr;
TForm29* Form29 = nullptr;
TForm46* Form46 = nullptr;
TForm48* Form48 = nullptr;
TForm49* Form49 = nullptr;
TForm50* Form50 = nullptr;
TForm51* Form51 = nullptr;
TForm55* Form55 = nullptr;
TForm58* Form58 = nullptr;

namespace {

struct TCreator {
    int Number;
    void (*Create)(TApplication& app);
};

const TCreator Creators[] = {
    {5, [](TApplication& app) { app.CreateForm(Form5); }},
    {6, [](TApplication& app) { app.CreateForm(Form6); }},
    {7, [](TApplication& app) { app.CreateForm(Form7); }},
    {8, [](TApplication& app) { app.CreateForm(Form8); }},
    {11, [](TApplication& app) { app.CreateForm(Form11); }},
    {12, [](TApplication& app) { app.CreateForm(Form12); }},
    {17, [](TApplication& app) { app.CreateForm(Form17); }},
    {18, [](TApplication& app) { app.CreateForm(Form18); }},
    {19, [](TApplication& app) { app.CreateForm(Form19); }},
    {20, [](TApplication& app) { app.CreateForm(Form20); }},
    {21, [](TApplication& app) { app.CreateForm(Form21); }},
    {23, [](TApplication& app) { app.CreateForm(Form23); }},
    {24, [](TApplication& app) { app.CreateForm(Form24); }},
    {25, [](TApplication& app) { app.CreateForm(Form25); }},
    {26, [](TApplication& app) { app.CreateForm(Form26); }},
    {27, [](TApplication& app) { app.CreateForm(Form27); }},
    {28, [](TApplication& app) { app.CreateForm(Form28); }},
    {29, [](TApplication& app) { app.CreateForm(Form29); }},
    {46, [](TApplication& app) { app.CreateForm(Form46); }},
    {48, [](TApplication& app) { app.CreateForm(Form48); }},
    {49, [](TApplication& app) { app.CreateForm(Form49); }},
    {50, [](TApplication& app) { app.CreateForm(Form50); }},
    {51, [](TApplication& app) { app.CreateForm(Form51); }},
    {55, [](TApplication& app) { app.CreateForm(Form55); }},
    {58, [](TApplication& app) { app.CreateForm(Form58); }},
};

} // namespace

void CreateExplanationForm(TApplication& app, int number) {
    const auto creator = std::find_if(std::begin(Creators), std::end(Creators),
                                      [number](const TCreator& c) { return c.Number == number; });
    if (creator == std::end(Creators))
        throw std::invalid_argument("CreateExplanationForm: no explanation window " +
                                    std::to_string(number));
    creator->Create(app);
}
