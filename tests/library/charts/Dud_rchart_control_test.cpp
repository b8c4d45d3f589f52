// The chart control: construction and reset, setters, crosshairs, resize, copying and the
// mouse-move message.

#include "Dud_colors.h"
#include "GraphicsScreen.h"
#include "RChartTestChart.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Checks the settings a chart has after construction and after ResetComp (the standard layout
// overrides the rims, the caption position and the axes of layers 1..4).
void ExpectResetState(TCustomRChart& c) {
    EXPECT_TRUE(c.SuppressPaint());
    EXPECT_TRUE(c.AutoRedraw());
    EXPECT_EQ(c.DataColor(), 0u);
    EXPECT_EQ(c.FillColor(), 0xC0C0C0u);
    EXPECT_EQ(c.PenStyle(), psSolid);
    EXPECT_EQ(c.LineWidth(), 1);
    EXPECT_EQ(c.ChartFrameColor(), 0u);
    EXPECT_EQ(c.ChartColor(), 0xFFFFFFu);
    EXPECT_EQ(c.WindColor(), 0xFF00000Fu);
    EXPECT_EQ(c.GridColor(), 0u);
    EXPECT_EQ(c.ShadowColor(), 0xFF000011u);
    EXPECT_EQ(c.ShadowBakColor(), 0xFF00000Fu);
    EXPECT_EQ(c.ShadowWidth(), 0);
    EXPECT_EQ(c.Caption(), "");
    EXPECT_EQ(c.CaptionTrim(), 100);
    EXPECT_EQ(c.CaptionAlignment(), taRightJustify);
    EXPECT_EQ(c.CaptionAnchorHoriz(), cahChartRight);
    EXPECT_EQ(c.CaptionAnchorVert(), cavChartTop);
    EXPECT_EQ(c.TextAlignment(), taCenter);
    EXPECT_EQ(c.TextBkStyle(), tbClear);
    EXPECT_FALSE(c.AvoidDuplicateMarks());
    EXPECT_EQ(c.MinDupMarkDist(), 1);
    EXPECT_EQ(c.MouseAction(), maNone);
    EXPECT_TRUE(c.MouseCursorFixed());
    EXPECT_EQ(c.PanGridDx(), 1.0);
    EXPECT_EQ(c.PanGridDy(), 1.0);
    EXPECT_EQ(c.MouseTraceColor(), 0xFFFFFFu);
    EXPECT_TRUE(c.MouseTraceInvert());
    EXPECT_EQ(c.NumMTracePoints(), 0);
    EXPECT_EQ(c.ActiveLayer(), 1);
    EXPECT_FALSE(c.Isometric());
    EXPECT_EQ(c.AllocSize(), 1000);
    EXPECT_EQ(c.NumItems(), 0);
    EXPECT_EQ(c.NumAnnos(), 0);
    EXPECT_FALSE(c.AnnoMode());
    EXPECT_TRUE(c.AnnoTextOnTop());
    EXPECT_TRUE(c.AnnosVisible());
    EXPECT_EQ(c.UseDataOf(), nullptr);
    EXPECT_EQ(c.DataUsersNum(), 0);

    for (int n = 1; n <= 4; ++n) {
        const TCrossHair* ch = n == 1   ? c.GetCrossHair1()
                               : n == 2 ? c.GetCrossHair2()
                               : n == 3 ? c.GetCrossHair3()
                                        : c.GetCrossHair4();
        EXPECT_EQ(ch->Layer(), n);
        EXPECT_EQ(ch->Color(), 0x0000FFu);
        EXPECT_EQ(ch->Mode(), chOff);
        EXPECT_EQ(ch->LineType(), psDashDotDot);
        EXPECT_EQ(ch->LineWid(), 1);
        EXPECT_EQ(ch->PosX(), 0);
        EXPECT_EQ(ch->PosY(), 0);
    }
    for (int n = 1; n <= 30; ++n) {
        const TTextLabel* tl = c.GetFTextLabel(n);
        EXPECT_EQ(tl->Mode(), tlOff) << n;
        EXPECT_FALSE(tl->Visible());
        EXPECT_EQ(tl->AttachToData(), tlamBoth);
        EXPECT_EQ(tl->Layer(), 1);
        EXPECT_EQ(tl->ShadowDx(), 3);
        EXPECT_EQ(tl->ShadowDy(), 3);
        EXPECT_EQ(tl->ColorBkg(), 0xFFFFFFu);
        EXPECT_EQ(tl->ColorShadow(), 0x808080u);
        EXPECT_EQ(tl->VerticalAlignment(), vaBottom);
        EXPECT_EQ(tl->Caption(), "");
        EXPECT_EQ(tl->PosX(), 0);
    }
    for (int i = 1; i <= 16; ++i) {
        const TScalePropsHoriz* x = c.GetScalePropsX(i);
        const TScalePropsVert* y = c.GetScalePropsY(i);
        EXPECT_EQ(x->ColorScale(), PredefinedColors[std::size_t(i - 1)]) << i;
        EXPECT_EQ(y->ColorScale(), PredefinedColors[std::size_t(i - 1)]) << i;
        EXPECT_TRUE(c.GetLayerVisib(i));
        EXPECT_EQ(c.GetMAffLayer(i), i == 1);
        EXPECT_EQ(c.JointLayers()->LxControlledBy(i), i);
        EXPECT_EQ(c.JointLayers()->LyControlledBy(i), i);
        EXPECT_EQ(c.ScaleX(i)->Name(), QStringLiteral("RC_FScale_X_%1").arg(i));
        EXPECT_EQ(c.ScaleY(i)->Name(), QStringLiteral("RC_FScale_Y_%1").arg(i));
        EXPECT_EQ(c.ScaleX(i)->MouseAction(), maZoom);
        EXPECT_EQ(c.ScaleY(i)->MouseAction(), maNone);
        EXPECT_TRUE(c.ScaleX(i)->IsHelperComponent());
        EXPECT_TRUE(c.ScaleY(i)->Transparent());
        EXPECT_EQ(c.ScaleX(i)->FrameStyle(), fsNone);
        EXPECT_EQ(c.ScaleY(i)->ColorBackGnd(), c.WindColor());
        EXPECT_EQ(c.ScaleX(i)->ForeignCanvas(), c.ChartBmp()->Canvas());
        EXPECT_TRUE(c.ScaleY(i)->SuppressPaint());
        if (i <= 4)
            continue; // placed by the standard layout
        EXPECT_EQ(x->ScaleType(), i % 2 == 1 ? sctXT : sctXB) << i;
        EXPECT_EQ(y->ScaleType(), i % 2 == 1 ? sctYR : sctYL) << i;
        EXPECT_EQ(x->ScalePos(), (i - 1) / 2 * 30) << i;
        EXPECT_EQ(y->ScalePos(), (i - 1) / 2 * 50) << i;
        EXPECT_EQ(x->ScaleLocation(), slBottom);
        EXPECT_EQ(y->ScaleLocation(), slLeft);
        EXPECT_FALSE(x->Visible());
    }
}

} // namespace

TEST(RChartReset, ANewChartHasTheDefaultsAndWaitsForItsWindowToPaint) {
    TTestChart c;
    EXPECT_EQ(c.Width(), 280);
    EXPECT_EQ(c.Height(), 200);
    EXPECT_EQ(c.ClassName(), "TTestChart");
    ExpectResetState(c);
    EXPECT_EQ(c.AuxBmp()->Width(), 10);
    EXPECT_EQ(c.AuxBmp()->Height(), 10);
}

TEST(RChartReset, ResetCompReturnsAChangedChartToItsDefaults) {
    TTestChart c;
    c.SetChartCol(0x123456);
    c.SetCaptTrim(40);
    c.SetMouseAction(maPan);
    c.SetActiveLayer(5);
    c.SetLayerVisib(3, false);
    c.SetMAffLayer(2, true);
    c.GetCrossHair2()->SetCrossHMode(chBoth);
    c.GetFTextLabel(7)->SetTxtLblMode(tlBox);
    c.GetScalePropsX(9)->SetScalePos(3);
    c.GetScalePropsY(12)->SetColorScale(0x42);
    c.JointLayers()->SetLxControlledBy(6, 5);
    c.SetSuppressPaint(false);
    c.ResetComp();
    ExpectResetState(c);
}

TEST(RChartReset, TheFourPointerPicturesGoIntoCursorSlotsOneToFour) {
    TTestChart c;
    const QPoint hotSpots[] = {{15, 15}, {3, 3}, {12, 12}, {12, 12}};
    const char* names[] = {"CURHAND", "CURZOOMW", "CURZOOMD", "CURZOOMP"};
    for (int slot = 1; slot <= 4; ++slot) {
        const QCursor cursor = Screen()->Cursors(slot);
        const QPixmap picture = cursor.pixmap();
        ASSERT_FALSE(picture.isNull()) << slot;
        EXPECT_EQ(picture.size(), QSize(32, 32));
        EXPECT_EQ(cursor.hotSpot(), hotSpots[slot - 1]) << names[slot - 1];
        // Black outline on a transparent ground.
        const QImage image = picture.toImage();
        int black = 0;
        int clear = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = image.pixel(x, y);
                black += qAlpha(p) == 255 && qGray(p) == 0;
                clear += qAlpha(p) == 0;
            }
        EXPECT_GT(black, 20) << names[slot - 1];
        EXPECT_GT(clear, 400) << names[slot - 1];
        if (const QByteArray dir = qgetenv("SORVAN_GRAB_DIR"); !dir.isEmpty())
            picture.scaled(128, 128).save(QDir(dir).filePath(QString(names[slot - 1]) + ".png"));
    }
}

TEST(RChartReset, TheAxisControlsNeverShowAsWidgets) {
    TTestChart c;
    c.GetScalePropsX(1)->SetVisible(true);
    c.show();
    QApplication::processEvents();
    EXPECT_TRUE(c.ScaleX(1)->Visible()); // the setting reached the axis control
    EXPECT_FALSE(c.ScaleY(1)->Visible());
    for (int i = 1; i <= 16; ++i) {
        EXPECT_FALSE(c.ScaleX(i)->isVisible()) << i;
        EXPECT_FALSE(c.ScaleY(i)->isVisible()) << i;
    }
}

// The axis controls draw on the chart's canvas: painted or not, visible or not, they hold no
// picture of their own.
TEST(RChartReset, TheAxisControlsHoldNoPictureOfTheirOwn) {
    TTestChart c;
    c.SetSuppressPaint(false);
    c.SetBounds(0, 0, 500, 300);
    c.GetScalePropsX(1)->SetVisible(true);
    c.GetScalePropsY(2)->SetVisible(true);
    c.show();
    QApplication::processEvents();
    c.Repaint();
    EXPECT_GT(c.PictureBytes(), 0u);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(c.ScaleX(i)->PictureBytes(), 0u) << i;
        EXPECT_EQ(c.ScaleY(i)->PictureBytes(), 0u) << i;
    }
}

// ---------------------------------------------------------------------------

TEST(RChartSetters, CaptionTrimIsZeroOrWithin5To100) {
    TTestChart c;
    for (auto [given, stored] : {std::pair{3, 5}, {0, 0}, {250, 100}, {60, 60}, {-4, 5}}) {
        c.SetCaptTrim(given);
        EXPECT_EQ(c.CaptionTrim(), stored) << given;
    }
}

TEST(RChartSetters, RepaintRulesOfTheAppearanceSetters) {
    TTestChart c;
    c.SetSuppressPaint(false);
    EXPECT_EQ(c.Paints, 1);
    c.SetSuppressPaint(false);
    EXPECT_EQ(c.Paints, 1);

    c.Paints = 0;
    c.SetDupMarksMinD(7);
    EXPECT_EQ(c.MinDupMarkDist(), 3);
    EXPECT_EQ(c.Paints, 1);
    c.SetDupMarksMinD(3);
    EXPECT_EQ(c.Paints, 1);
    c.SetAvoidDupMarks(true);
    c.SetAvoidDupMarks(true);
    EXPECT_EQ(c.Paints, 2);

    c.Paints = 0;
    c.SetDataColor(clRed);
    c.SetFillColor(clLime);
    c.SetLineWidth(3);
    c.SetTextFontStyle({fsItalic});
    EXPECT_EQ(c.DataColor(), clRed);
    EXPECT_TRUE(c.TextFont()->Style().Contains(fsItalic));
    EXPECT_EQ(c.Paints, 0);

    // Repaint only with AutoRedraw.
    c.SetChartCol(clYellow);
    c.SetCaptAnchorY(cavChartBottom);
    c.GetCrossHair3()->SetCrossHColor(clBlue);
    EXPECT_EQ(c.Paints, 3);
    c.SetAutoRedraw(false);
    c.SetWindCol(clAqua);
    c.SetChartCaption("Sun noise");
    c.GetFTextLabel(2)->SetTxtLblCaption("x");
    EXPECT_EQ(c.Paints, 3);
    EXPECT_EQ(c.WindColor(), clAqua);
}

TEST(RChartSetters, OutOfRangeIndicesReadNeutralAndWritesChangeNothing) {
    TTestChart c;
    c.SetCHPosX(2, 4.5);
    c.SetCHPosY(2, -1.5);
    EXPECT_EQ(c.GetCHPosX(2), 4.5);
    EXPECT_EQ(c.GetCHPosY(2), -1.5);
    for (int bad : {0, 5, -1}) {
        c.SetCHPosX(bad, 9);
        c.SetCHPosY(bad, 9);
        EXPECT_EQ(c.GetCHPosX(bad), 0);
        EXPECT_EQ(c.GetCHPosY(bad), 0);
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(c.GetCHPosX(n), n == 2 ? 4.5 : 0);

    EXPECT_EQ(c.GetMTracePoint(0).Flag, 0xFFFF);
    EXPECT_EQ(c.GetMTracePoint(1).Flag, 0xFFFF);
    c.FMTrace[0] = TColoredPoint{2, 3, 1, clRed};
    c.FNumMTrace = 1;
    EXPECT_EQ(c.GetMTracePoint(1).X, 2);
    EXPECT_EQ(c.GetMTracePoint(2).Flag, 0xFFFF);
    c.ClearMouseTrace();
    EXPECT_EQ(c.NumMTracePoints(), 0);

    EXPECT_EQ(c.GetScalePropsX(0), c.GetScalePropsX(1));
    EXPECT_EQ(c.GetScalePropsY(17), c.GetScalePropsY(1));
    EXPECT_EQ(c.ScaleX(17), nullptr);

    c.SetSuppressPaint(false);
    c.Paints = 0;
    c.SetLayerVisib(17, false);
    c.SetMAffLayer(0, true);
    c.SetActiveLayer(17);
    EXPECT_FALSE(c.GetLayerVisib(17));
    EXPECT_FALSE(c.GetMAffLayer(0));
    EXPECT_EQ(c.ActiveLayer(), 1);
    EXPECT_EQ(c.Paints, 0);
    c.SetLayerVisib(3, false);
    c.SetLayerVisib(3, false);
    EXPECT_FALSE(c.GetLayerVisib(3));
    EXPECT_EQ(c.Paints, 1);

    EXPECT_EQ(c.GetTickPosX(0), 0);
    EXPECT_EQ(c.GetTickPosY(1), 0);
}

TEST(RChartSetters, CopiedSubObjectsKeepReportingToTheChart) {
    TTestChart c;
    c.SetSuppressPaint(false);
    TCrossHair loose;
    loose.SetCrossHMode(chVert);
    loose.SetCrossHLayer(3);
    TScalePropsHoriz axis;
    axis.SetCaption("time");
    axis.SetLoaded();
    TJointLayers joints(nullptr);
    joints.SetLxControlledBy(2, 1);
    TBakGndImg background;
    background.SetBGAreaMode(bamRect);

    c.SetCrossHair2(&loose);
    c.SetScalePropsX(2, &axis);
    c.SetScalePropsX(0, &axis); // ignored
    c.SetJointLayers(&joints);
    c.SetBakGndFile(&background);
    EXPECT_EQ(c.GetCrossHair2()->Mode(), chVert);
    EXPECT_EQ(c.GetScalePropsX(2)->Caption(), "time");
    EXPECT_EQ(c.GetScalePropsX(1)->Caption(), "");
    EXPECT_EQ(c.JointLayers()->LxControlledBy(2), 1);
    EXPECT_EQ(c.JointLayers()->Owner(), &c);
    EXPECT_EQ(c.BackGroundImg()->AreaMode(), bamRect);
    // The chart's settings stay not yet loaded until the chart's Loaded.
    EXPECT_TRUE(c.GetScalePropsX(2)->NotYetLoaded());

    c.Paints = 0;
    c.GetCrossHair2()->SetCrossHColor(clBlack);
    c.GetScalePropsX(2)->SetCaption("s");
    c.GetScalePropsX(2)->DateFormat()->SetTimeFormat(tfAMPM);
    c.JointLayers()->SetLxControlledBy(3, 1);
    c.BackGroundImg()->SetBGAreaColor(clBlack);
    EXPECT_EQ(c.Paints, 5);
}

TEST(RChartSetters, LoadedMarksTheAxisSettingsLoaded) {
    TTestChart c;
    c.BeginLoading();
    // Logarithmic on range 0..1 is accepted while loading; the range is made positive before
    // Loaded, whose scaling refuses a logarithmic axis over values <= 0.
    c.GetScalePropsY(2)->SetLogAx(true);
    EXPECT_TRUE(c.GetScalePropsY(2)->Logarithmic());
    c.GetScalePropsY(2)->SetRangeHigh(10);
    c.GetScalePropsY(2)->SetRangeLow(1);
    EXPECT_TRUE(c.GetScalePropsY(2)->Logarithmic());
    c.Loaded();
    EXPECT_FALSE(c.Loading());
    for (int i = 1; i <= 16; ++i) {
        EXPECT_FALSE(c.GetScalePropsX(i)->NotYetLoaded());
        EXPECT_FALSE(c.GetScalePropsY(i)->NotYetLoaded());
    }
    c.GetScalePropsX(3)->SetLogAx(true);
    EXPECT_FALSE(c.GetScalePropsX(3)->Logarithmic());
}

// ---------------------------------------------------------------------------

TEST(RChartGeometry, SetBoundsKeepsRoomForTheDataAreaAndSizesTheAxisControls) {
    TTestChart c;
    c.SetBounds(5, 6, 10, 10);
    EXPECT_EQ(c.Width(), c.LRim() + c.RRim() + c.ShadowWidth() + 80);
    EXPECT_EQ(c.Height(), c.TRim() + c.BRim() + c.ShadowWidth() + 20);
    EXPECT_EQ(c.Left(), 5);
    EXPECT_TRUE(c.SuppressPaint());

    c.SetSuppressPaint(false);
    c.SetBounds(0, 0, 500, 300);
    EXPECT_FALSE(c.SuppressPaint());
    for (int i = 1; i <= 16; ++i) {
        const TScale* x = c.ScaleX(i);
        const TScale* y = c.ScaleY(i);
        EXPECT_EQ(x->Width(), 500);
        EXPECT_EQ(x->Height(), 300);
        EXPECT_EQ(y->Width(), 500);
        EXPECT_EQ(x->MarginLeft(), c.LRim());
        EXPECT_EQ(x->MarginRight(), c.RRim() + c.ShadowWidth() - 1);
        EXPECT_EQ(y->MarginTop(), c.TRim());
        EXPECT_EQ(y->MarginBottom(), c.BRim() + c.ShadowWidth() - 1);
    }
}

TEST(RChartGeometry, ASizeGivenFromOutsideTakesTheSamePath) {
    TTestChart c;
    int resizes = 0;
    c.OnResize = [&](QObject*) { ++resizes; };
    c.setGeometry(0, 0, 520, 10); // as a form's layout does
    c.show();
    QApplication::processEvents();
    EXPECT_EQ(c.Width(), 520);
    EXPECT_EQ(c.Height(), c.TRim() + c.BRim() + c.ShadowWidth() + 20);
    EXPECT_EQ(c.ScaleX(3)->Width(), 520);
    EXPECT_EQ(c.ScaleY(3)->Height(), c.Height());
    EXPECT_GE(resizes, 1);
}

TEST(RChartGeometry, SetScalePropsPlacesEachKindOfAxisOnItsEdge) {
    TTestChart c;
    c.SetBounds(0, 0, 400, 300);
    TScalePropsHoriz p;
    p.SetRangeLow(-2);
    p.SetCaption("flux");
    p.SetVisible(true);
    struct TCase {
        TScaleType Type;
        int (TScale::*Margin)() const;
        int Expected;
    };
    const int pos = 30;
    const TCase cases[] = {
        {sctXB, &TScale::MarginBottom, pos + 300 - c.TRim() - 1},
        {sctXT, &TScale::MarginTop, pos + 300 - c.BRim() - c.ShadowWidth()},
        {sctYL, &TScale::MarginLeft, pos + 400 - c.RRim() - c.ShadowWidth()},
        {sctYR, &TScale::MarginRight, pos + 400 - c.LRim() - 1},
    };
    for (const TCase& k : cases) {
        p.SetScaleType(k.Type);
        p.SetScalePos(pos);
        TScale* s = c.ScaleX(7);
        c.SetScaleProps(s, &p);
        EXPECT_EQ((s->*k.Margin)(), k.Expected) << k.Type;
        EXPECT_EQ(s->ScaleType(), k.Type);
        EXPECT_EQ(s->RangeLow(), -2);
        EXPECT_EQ(s->Caption(), "flux");
        EXPECT_TRUE(s->Visible());
        EXPECT_EQ(s->ColorScale(), 0u);
    }
}

TEST(RChartGeometry, IsometricGivesEveryYRangeTheSpanOfItsXRangeAboutItsCentre) {
    TTestChart c;
    // A data area of 400 x 200 pixels.
    c.SetBounds(0, 0, 400 + c.LRim() + c.RRim() - 1, 200 + c.TRim() + c.BRim() - 1);
    for (int i = 1; i <= 16; ++i) {
        c.GetScalePropsX(i)->SetRangeHigh(10);
        c.GetScalePropsY(i)->SetRangeLow(i);
        c.GetScalePropsY(i)->SetRangeHigh(i + 2);
    }
    c.SetIsoMetric(true);
    EXPECT_TRUE(c.Isometric());
    for (int i = 1; i <= 16; ++i) {
        EXPECT_DOUBLE_EQ(c.GetScalePropsY(i)->RangeLow(), i + 1 - 2.5) << i;
        EXPECT_DOUBLE_EQ(c.GetScalePropsY(i)->RangeHigh(), i + 1 + 2.5) << i;
    }
    // The resize keeps them isometric: twice the height, twice the span.
    c.SetBounds(0, 0, 400 + c.LRim() + c.RRim() - 1, 400 + c.TRim() + c.BRim() - 1);
    EXPECT_DOUBLE_EQ(c.GetScalePropsY(1)->RangeHigh() - c.GetScalePropsY(1)->RangeLow(), 10);
    c.SetIsoMetric(false);
    EXPECT_DOUBLE_EQ(c.GetScalePropsY(1)->RangeHigh() - c.GetScalePropsY(1)->RangeLow(), 10);
}

// ---------------------------------------------------------------------------

TEST(RChartMouse, InChartCoversTheDataAreaWithBothEdges) {
    TTestChart c;
    c.SetBounds(0, 0, 300, 200);
    const int right = c.Width() - c.RRim() - c.ShadowWidth();
    const int bottom = c.Height() - c.BRim() - c.ShadowWidth();
    const int midX = (c.LRim() + right) / 2;
    const int midY = (c.TRim() + bottom) / 2;
    struct TCase {
        int X, Y;
        bool InChart;
    };
    const TCase cases[] = {{c.LRim(), midY, true}, {c.LRim() - 1, midY, false},
                           {right, midY, true},    {right + 1, midY, false},
                           {midX, c.TRim(), true}, {midX, c.TRim() - 1, false},
                           {midX, bottom, true},   {midX, bottom + 1, false}};
    bool got = false;
    int calls = 0;
    c.OnMouseMoveInChart = [&](TObject* sender, bool inChart, TShiftState, double, double) {
        EXPECT_EQ(sender, static_cast<TObject*>(&c));
        got = inChart;
        ++calls;
    };
    for (const TCase& k : cases) {
        c.WMMouseMoveInChart(TShiftState(), k.X, k.Y);
        EXPECT_EQ(got, k.InChart) << k.X << ", " << k.Y;
    }
    EXPECT_EQ(calls, 8);
}

TEST(RChartMouse, AMoveWhileOneIsHandledIsIgnoredAndTheShiftStateIsPassedOn) {
    TTestChart c;
    int moves = 0;
    int inChart = 0;
    TShiftState shift;
    c.OnMouseMove = [&](QObject*, TShiftState, int x, int y) {
        ++moves;
        c.WMMouseMoveInChart(TShiftState(), x + 1, y + 1); // arrives while the first is handled
    };
    c.OnMouseMoveInChart = [&](TObject*, bool, TShiftState s, double, double) {
        ++inChart;
        shift = s;
    };
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 80), QPointF(100, 80), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&c, &move);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(inChart, 1);
    EXPECT_TRUE(shift.Contains(ssShift));
    EXPECT_TRUE(shift.Contains(ssLeft));
    // The guard is lifted afterwards, also when a handler fails.
    c.OnMouseMove = [](QObject*, TShiftState, int, int) { throw EDudRChartError("x"); };
    EXPECT_THROW(c.WMMouseMoveInChart(TShiftState(), 1, 1), EDudRChartError);
    c.OnMouseMove = nullptr;
    c.WMMouseMoveInChart(TShiftState(), 1, 1);
    EXPECT_EQ(inChart, 2);
}

TEST(RChartMouse, EnterAndLeaveFireTheChartsEventsAfterTheControls) {
    TTestChart c;
    QStringList order;
    static_cast<TCustomControl&>(c).OnMouseEnter = [&](QObject*) { order << "control enter"; };
    c.OnMouseEnter = [&](TObject*) { order << "chart enter"; };
    c.OnMouseLeave = [&](TObject*) { order << "chart leave"; };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&c, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c, &leave);
    EXPECT_EQ(order, QStringList({"control enter", "chart enter", "chart leave"}));
}

TEST(RChartMouse, TheChartKeepsTheTabAndArrowKeys) {
    QWidget window;
    TTestChart c(&window);
    TTestChart next(&window);
    c.setFocusPolicy(Qt::StrongFocus);
    next.setFocusPolicy(Qt::StrongFocus);
    window.show();
    c.setFocus();
    QList<int> keys;
    c.OnKeyDown = [&](QObject*, int& key, TShiftState) { keys << key; };
    for (int key : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&c, &press);
    }
    EXPECT_EQ(keys, QList<int>({Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down}));
}

// ---------------------------------------------------------------------------

TEST(RChartAssign, CopiesItemsTextsSettingsCrossHairsLabelsAndHandlersThenRepaints) {
    TTestChart a;
    a.FillLines(3);
    a.FNumLongTextsData = 2;
    a.FLongTextsData[1] = "a long text of a data item";
    a.FLongTextsData[2] = "another";
    a.FAnnoContainer.assign(1000, TrcChartItem{});
    a.FAnnoContainer[0].ItemKind = tkText;
    a.FNumAnnoItems = 1;
    a.FNumLongTextsAnno = 1;
    a.FLongTextsAnno[1] = "note";
    a.FLastElemOnShow = 2;
    a.SetChartCol(0x102030);
    a.SetChartCaption("Sun");
    a.SetCaptTrim(50);
    a.SetActiveLayer(4);
    a.SetLayerVisib(6, false);
    a.GetCrossHair1()->SetCrossHMode(chBoth);
    a.GetCrossHair1()->SetCrossHPosX(7.5);
    a.GetFTextLabel(3)->SetTxtLblCaption("label");
    a.GetScalePropsX(5)->SetCaption("MHz");
    a.GetScalePropsY(5)->SetRangeHigh(40);
    a.JointLayers()->SetLyControlledBy(8, 2);
    a.BackGroundImg()->SetBGAreaMode(bamLeft);
    a.TextFont()->SetSize(15);

    int fired = 0;
    a.OnMouseMoveInChart = [&](TObject*, bool, TShiftState, double, double) { ++fired; };
    a.OnMouseEnter = [&](TObject*) { ++fired; };
    a.OnMouseLeave = [&](TObject*) { ++fired; };
    a.OnZoomPan = [&](TObject*) { ++fired; };
    a.OnSelectRect = [&](TObject*, int, double, double, double, double) { ++fired; };
    a.OnRubberBand = [&](TObject*, int, double, double, double, double) { ++fired; };
    a.OnCrossHairMove = [&](TObject*, TCrossHair*) { ++fired; };
    a.OnBeforeCrossHairMove = [&](TObject*, TCrossHair*, int, int, bool&) { ++fired; };
    a.OnTextLabelMove = [&](TObject*, TTextLabel*) { ++fired; };
    a.OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double, int, int) { ++fired; };
    a.OnBeforeTickLabel = [&](TObject*, TScaleType, double, QString&) { ++fired; };
    a.OnBeforeRenderChartItem = [&](TObject*, TrcChartItem&, int, bool) { ++fired; };
    a.OnBeforeRenderText = [&](TObject*, QString&, int, bool) { ++fired; };
    a.OnBeforeRenderData = [&](TObject*, TCanvas*, int, int) { ++fired; };
    a.OnDataRendered = [&](TObject*, TCanvas*, int, int) { ++fired; };
    a.OnScalesRendered = [&](TObject*, TCanvas*, int, int) { ++fired; };

    TTestChart b;
    b.Assign(&a);
    EXPECT_GT(b.Paints, 0);
    EXPECT_EQ(b.NumItems(), 3);
    EXPECT_EQ(b.FDataContainer.size(), 1000u);
    EXPECT_EQ(b.FDataContainer[2].x, 2);
    EXPECT_EQ(b.FItemCount[tkLine], 3);
    EXPECT_EQ(b.NumAnnos(), 1);
    EXPECT_EQ(b.FAnnoContainer[0].ItemKind, tkText);
    EXPECT_EQ(b.FNumLongTextsData, 2);
    EXPECT_EQ(b.FLongTextsData[1], "a long text of a data item");
    EXPECT_EQ(b.FNumLongTextsAnno, 1);
    EXPECT_EQ(b.FLongTextsAnno[1], "note");
    EXPECT_EQ(b.FLastElemOnShow, 2);
    EXPECT_EQ(b.ChartColor(), 0x102030u);
    EXPECT_EQ(b.Caption(), "Sun");
    EXPECT_EQ(b.CaptionTrim(), 50);
    EXPECT_EQ(b.ActiveLayer(), 4);
    EXPECT_FALSE(b.GetLayerVisib(6));
    EXPECT_EQ(b.GetCrossHair1()->Mode(), chBoth);
    EXPECT_EQ(b.GetCHPosX(1), 7.5);
    EXPECT_EQ(b.GetFTextLabel(3)->Caption(), "label");
    EXPECT_EQ(b.GetScalePropsX(5)->Caption(), "MHz");
    EXPECT_EQ(b.GetScalePropsY(5)->RangeHigh(), 40);
    EXPECT_EQ(b.ScaleY(5)->RangeHigh(), 40);
    EXPECT_EQ(b.ScaleX(5)->ForeignCanvas(), b.ChartBmp()->Canvas());
    EXPECT_EQ(b.JointLayers()->LyControlledBy(8), 2);
    EXPECT_EQ(b.BackGroundImg()->AreaMode(), bamLeft);
    EXPECT_EQ(b.TextFont()->Size(), 15);

    TrcChartItem item;
    QString text;
    bool allow = true;
    b.OnMouseMoveInChart(&b, true, TShiftState(), 0, 0);
    b.OnMouseEnter(&b);
    b.OnMouseLeave(&b);
    b.DoZoomPanEvent();
    b.DoSelectRectEvent(1, 0, 0, 1, 1);
    b.DoRubberBandEvent(1, 0, 0, 1, 1);
    b.DoCrossHMoveEvent(b.GetCrossHair1());
    b.OnBeforeCrossHairMove(&b, b.GetCrossHair1(), 0, 0, allow);
    b.DoTxtLblMoveEvent(b.GetFTextLabel(1));
    b.DoOnScaleTickDrawn(b.ScaleX(1), nullptr, sctXB, 0, 0, 0);
    b.DoOnBeforeTickLabel(b.ScaleX(1), sctXB, 0, text);
    b.DoOnBeforeRenderChartItem(&b, item, 0, false);
    b.OnBeforeRenderText(&b, text, 0, false);
    b.OnBeforeRenderData(&b, nullptr, 0, 0);
    b.OnDataRendered(&b, nullptr, 0, 0);
    b.OnScalesRendered(&b, nullptr, 0, 0);
    EXPECT_EQ(fired, 16);
}

TEST(RChartAssign, ContainersAreSizedInWholeAllocationSteps) {
    TTestChart a;
    a.FAllocSize = 2;
    a.FillLines(4); // a container of 6 slots holding 4 items
    TTestChart b;
    b.Assign(&a);
    EXPECT_EQ(b.AllocSize(), 2);
    EXPECT_EQ(b.FDataContainer.size(), 6u); // 2 x (4 div 2 + 1)
    EXPECT_EQ(b.FNumAllocData, 6);
    EXPECT_EQ(b.FAnnoContainer.size(), 2u);
    EXPECT_EQ(b.FDataContainer[3].x, 3);
    EXPECT_EQ(b.FDataContainer[4].ItemKind, tkNone);
}

TEST(RChartAssign, TheCopyOwnsItsItemsAndBelongsToNoSharingGroup) {
    TTestChart owner;
    TTestChart user;
    owner.FillLines(2);
    user.FDataContainer = owner.FDataContainer;
    user.FNumChartItems = 2;
    user.FUseDataOf = &owner;
    owner.FDataUsers[0] = &user;
    owner.FDataUsersNum = 1;

    TTestChart copy;
    copy.Assign(&user);
    EXPECT_EQ(copy.UseDataOf(), nullptr);
    EXPECT_EQ(copy.DataUsersNum(), 0);
    EXPECT_EQ(owner.DataUsersNum(), 1);
    EXPECT_EQ(owner.DataUser(1), &user);
    EXPECT_EQ(copy.NumItems(), 2);
    copy.FDataContainer[0].x = 99;
    EXPECT_EQ(user.FDataContainer[0].x, 0);

    // A chart that had users of its own lets them go when it becomes a copy.
    TTestChart other;
    TTestChart follower;
    follower.FUseDataOf = &other;
    other.FDataUsers[0] = &follower;
    other.FDataUsersNum = 1;
    other.Assign(&owner);
    EXPECT_EQ(other.DataUsersNum(), 0);
    EXPECT_EQ(follower.UseDataOf(), nullptr);
    EXPECT_EQ(owner.DataUser(1), &user);
}

TEST(RChartAssign, TheCopysSubObjectsReportToTheCopyAndOutliveTheSource) {
    TTestChart b;
    {
        TTestChart a;
        a.SetSuppressPaint(false);
        b.Assign(&a);
        a.Paints = 0;
        b.Paints = 0;
        b.GetCrossHair4()->SetCrossHPosY(1);
        b.GetFTextLabel(30)->SetTxtLblVisible(true);
        b.GetScalePropsX(2)->SetCaption("copy");
        b.GetScalePropsY(2)->DateFormat()->SetMonthName(false);
        b.JointLayers()->SetLyControlledBy(5, 1);
        b.BackGroundImg()->SetFillMode(bfTile);
        EXPECT_EQ(a.Paints, 0);
        EXPECT_EQ(b.Paints, 6);
        EXPECT_EQ(b.JointLayers()->Owner(), &b);
        EXPECT_EQ(a.GetScalePropsX(2)->Caption(), "");
    }
    b.GetCrossHair1()->SetCrossHColor(clGreen);
    b.GetScalePropsY(9)->SetCaption("after");
    b.JointLayers()->SetLxControlledBy(9, 4);
    EXPECT_EQ(b.GetScalePropsY(9)->Caption(), "after");
}

TEST(RChartAssign, OtherSourcesRaiseAConversionError) {
    TTestChart c;
    TScalePropsHoriz props;
    EXPECT_THROW(c.Assign(&props), EConvertError);
}

TEST(RChartLayers, TickPositionsCountFromTheLowWorldValue) {
    TTestChart c;
    c.SetBounds(0, 0, 400, 300);
    TScalePropsHoriz& x = *c.GetScalePropsX(1);
    x.SetVisible(true);
    x.SetRangeHigh(10);
    c.ScaleX(1)->ForcePaint();
    const int count = c.GetTickPosXCnt();
    ASSERT_GE(count, 3);
    EXPECT_EQ(count, c.ScaleX(1)->NumTicks());
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(c.GetTickPosX(i), c.ScaleX(1)->TickPos(i));
    EXPECT_EQ(c.GetTickPosX(1), 0);
    EXPECT_EQ(c.GetTickPosX(count + 1), 0);

    x.SetRangeLow(10);
    x.SetRangeHigh(0);
    c.ScaleX(1)->ForcePaint();
    ASSERT_EQ(c.GetTickPosXCnt(), count);
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(c.GetTickPosX(i), c.ScaleX(1)->TickPos(count - i + 1)) << i;
    EXPECT_EQ(c.GetTickPosX(1), 0);
    EXPECT_EQ(c.GetTickPosX(count), 10);
}

TEST(RChartAssign, ADestroyedChartLeavesItsSharingGroup) {
    TTestChart owner;
    auto join = [&](TTestChart& user) {
        user.FUseDataOf = &owner;
        owner.FDataUsers[std::size_t(owner.FDataUsersNum++)] = &user;
    };
    TTestChart first;
    TTestChart third;
    join(first);
    {
        TTestChart second;
        join(second);
        join(third);
    }
    EXPECT_EQ(owner.DataUsersNum(), 2);
    EXPECT_EQ(owner.DataUser(1), &first);
    EXPECT_EQ(owner.DataUser(2), &third);
    EXPECT_EQ(owner.DataUser(3), nullptr);

    auto gone = std::make_unique<TTestChart>();
    TTestChart user;
    user.FUseDataOf = gone.get();
    gone->FDataUsers[0] = &user;
    gone->FDataUsersNum = 1;
    gone.reset();
    EXPECT_EQ(user.UseDataOf(), nullptr);
}
