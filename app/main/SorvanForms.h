#pragma once
// The program's windows after the main window, created once at start-up in their fixed order.

class TApplication;

// Creates every window that follows Form1, in the program's order; each is owned by the
// application and lives until the end.
void CreateSecondaryForms(TApplication& Application);
