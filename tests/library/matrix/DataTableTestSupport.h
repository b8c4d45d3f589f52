#pragma once
// Helpers shared by the data-table tests: a log of the table's events.

#include "Dud_datatable.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using TEvents = std::vector<std::string>;

// Records the table's events by name, in order.
struct TEventLog {
    TEvents events;

    void Attach(TDataTable& t) {
        t.OnChange = [this](TObject*) { events.push_back("Change"); };
        t.OnChangeSetup = [this](TObject*) { events.push_back("Setup"); };
        t.OnChangeNames = [this](TObject*) { events.push_back("Names"); };
        t.OnChangeCellState = [this](TObject*) { events.push_back("CellState"); };
        t.OnChangeAttrib = [this](TObject*) { events.push_back("Attrib"); };
        t.OnResize = [this](TObject*, int oc, int orr, int nc, int nr) {
            events.push_back("Resize " + std::to_string(oc) + "x" + std::to_string(orr) + "->" +
                             std::to_string(nc) + "x" + std::to_string(nr));
        };
    }
    TEvents Take() { return std::exchange(events, {}); }
    // The last n events (all when there are fewer), leaving the log empty.
    TEvents TakeLast(size_t n) {
        TEvents all = Take();
        return TEvents(all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
    }
};
