// Dud_statis: TCrossValidator, the prediction error of any model from repeated
// random test sets.

#include "Dud_statis.h"

#include "Dud_matrix.h"
#include "Dud_vector.h"
#include "RtlRandom.h"

#include <QScopedValueRollback>

#include <cmath>
#include <vector>

namespace {

// A prediction within this distance of the observation counts as correct.
constexpr double ClassTolerance = 0.001;

// 100 * done / total, rounded (halves to even); 0 without objects.
int PercentOf(int done, int total) {
    return total > 0 ? static_cast<int>(std::nearbyint(100.0 * done / total)) : 0;
}

} // namespace

TCrossValidator::TCrossValidator(QObject* AOwner)
    : TComponent(AOwner), FPress(std::make_unique<TVector>()), FTPCnt(std::make_unique<TVector>()),
      FFPCnt(std::make_unique<TVector>()), FTNCnt(std::make_unique<TVector>()),
      FFNCnt(std::make_unique<TVector>()) {}

TCrossValidator::~TCrossValidator() = default;

void TCrossValidator::FillResults(double value) {
    for (TVector* v : {FPress.get(), FTPCnt.get(), FFPCnt.get(), FTNCnt.get(), FFNCnt.get()})
        v->Fill(value);
}

void TCrossValidator::SetTestSize(int a) {
    FTestSize = a < 1 ? 1 : a;
    FillResults(-1);
}

double TCrossValidator::RMSEP(int ix) const {
    const double press = FPress->GetVal(ix);
    if (press < 0)
        return -1;
    const int rows = FXMat ? FXMat->NrOfRows() : 0;
    return rows > 0 ? std::sqrt(press / rows) : 0.0;
}

double TCrossValidator::TPRate(int ix) const {
    const double tp = FTPCnt->GetVal(ix), fn = FFNCnt->GetVal(ix);
    if (tp < 0 || fn < 0)
        return -1;
    return tp + fn == 0 ? 0.0 : tp / (tp + fn);
}

double TCrossValidator::FPRate(int ix) const {
    const double fp = FFPCnt->GetVal(ix), tn = FTNCnt->GetVal(ix);
    if (fp < 0 || tn < 0)
        return -1;
    return fp + tn == 0 ? 1.0 : fp / (fp + tn);
}

bool TCrossValidator::Execute() {
    if (!FXMat || !FYMat)
        throw EDudStatisError(QStringLiteral("TCrossValidator.Execute: data matrix not assigned"));
    if (FXMat->NrOfRows() != FYMat->NrOfRows())
        throw EDudStatisError(
            QStringLiteral("TCrossValidator.Execute: number of rows of XMat and YMat not equal"));
    if (!OnModelApplyRequest)
        throw EDudStatisError(
            QStringLiteral("TCrossValidator: OnModelApplyRequest event is not assigned"));
    if (!OnModelCreateRequest)
        throw EDudStatisError(
            QStringLiteral("TCrossValidator: OnModelCreateRequest event is not assigned"));

    const int N = FXMat->NrOfRows();
    const int nx = FXMat->NrOfColumns(), ny = FYMat->NrOfColumns();
    if (FTestSize > N / 2 + 1)
        FTestSize = N / 2 + 1;

    // Objects 1..N; element 0 unused.
    std::vector<char> done(static_cast<std::size_t>(N) + 1, 0),
        test(static_cast<std::size_t>(N) + 1, 0);
    TDoubleArray predictors(static_cast<std::size_t>(nx)), response(static_cast<std::size_t>(ny));
    for (TVector* v : {FPress.get(), FTPCnt.get(), FFPCnt.get(), FTNCnt.get(), FFNCnt.get()}) {
        if (ny > 0)
            v->Resize(ny);
        v->Fill(0);
    }
    int counter = 0;
    int doneCount = 0;
    // A model that cannot be built from N training sets in a row never will
    // be: the run then ends as aborted instead of drawing for ever.
    int failedRounds = 0;
    bool abort = false;
    const QScopedValueRollback<bool> running(FIsRunning, true);

    while (doneCount < N && !abort) {
        std::fill(test.begin(), test.end(), 0);
        if (N - doneCount <= FTestSize) {
            for (int o = 1; o <= N; ++o)
                if (!done[std::size_t(o)])
                    test[std::size_t(o)] = done[std::size_t(o)] = 1;
            doneCount = N;
        } else {
            for (int k = 0; k < FTestSize; ++k) {
                int o = Random(N) + 1;
                while (done[std::size_t(o)])
                    o = o % N + 1;
                done[std::size_t(o)] = test[std::size_t(o)] = 1;
                ++doneCount;
            }
        }
        TIntArray testList, trainingList;
        for (int o = 1; o <= N; ++o)
            (test[std::size_t(o)] ? testList : trainingList).push_back(o);

        bool success = false;
        OnModelCreateRequest(this, PercentOf(counter, N), trainingList, success);
        if (success) {
            failedRounds = 0;
            for (const int o : testList) {
                if (abort)
                    break;
                ++counter;
                for (int c = 1; c <= nx; ++c)
                    predictors[std::size_t(c) - 1] = FXMat->GetVal(c, o);
                OnModelApplyRequest(this, PercentOf(counter, N), predictors, response);
                if (response.size() < std::size_t(ny))
                    response.resize(std::size_t(ny), 0.0);
                for (int c = 1; c <= ny; ++c) {
                    const double y = FYMat->GetVal(c, o);
                    const double diff = response[std::size_t(c) - 1] - y;
                    FPress->SetVal(c, FPress->GetVal(c) + diff * diff);
                    const bool correct = std::fabs(diff) < ClassTolerance;
                    TVector* count = y == 1 ? (correct ? FTPCnt : FFNCnt).get()
                                            : (correct ? FTNCnt : FFPCnt).get();
                    count->SetVal(c, count->GetVal(c) + 1);
                }
                if (OnCheckAbort)
                    OnCheckAbort(this, abort);
            }
        } else {
            for (int o : testList) {
                done[std::size_t(o)] = 0;
                --doneCount;
            }
            if (++failedRounds >= N)
                abort = true;
        }
    }
    if (abort)
        FillResults(-1);
    return !abort;
}
