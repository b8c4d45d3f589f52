// Creation of the explanation and release-history windows by number.

#include "ExplanationForms.h"

#include "FormsApplication.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit17.h"
#include "Unit18.h"
#include "Unit19.h"
#include "Unit20.h"
#include "Unit21.h"
#include "Unit23.h"
#include "Unit24.h"
#include "Unit25.h"
#include "Unit26.h"
#include "Unit27.h"
#include "Unit28.h"
#include "Unit29.h"
#include "Unit46.h"
#include "Unit48.h"
#include "Unit49.h"
#include "Unit5.h"
#include "Unit50.h"
#include "Unit51.h"
#include "Unit55.h"
#include "Unit58.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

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
