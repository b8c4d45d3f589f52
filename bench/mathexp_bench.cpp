// The expression evaluator against muParser on 'sqrt(sqr(a)+sqr(b))', one
// million evaluations each, a and b changing at every evaluation:
//   SetExprEval: ours (text set and evaluated, names answered by OnVarRequest)
//                against muParser's SetExpr + Eval with a and b bound; this is
//                the like-for-like case, since our evaluator keeps no compiled form.
//   EvalOnly:    the same of ours against muParser's Eval alone on an expression
//                parsed once (for information; no target).
// muParser is a reference here only; the library does not link it.

#include "Dud_math2.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

namespace {

constexpr int kEvaluations = 1'000'000;
const char* const kExpression = "sqrt(sqr(a)+sqr(b))";

double Sqr(double x) {
    return x * x;
}

void Ours(benchmark::State& state) {
    double a = 0, b = 4;
    TMathExpression e;
    e.OnVarRequest = [&](TObject*, const QString& name, Variant& value, int) {
        value = Variant(name == u"a" ? a : b);
    };
    const QString text = QString::fromLatin1(kExpression);
    double sum = 0;
    for (auto _ : state) {
        a += 1;
        e.SetExpression(text);
        sum += e.Evaluate().RealValue();
    }
    benchmark::DoNotOptimize(sum);
}

mu::Parser MakeParser(double& a, double& b) {
    mu::Parser p;
    p.DefineVar("a", &a);
    p.DefineVar("b", &b);
    p.DefineFun("sqr", Sqr);
    return p;
}

void MathExpSetExprEval_Ours(benchmark::State& state) {
    Ours(state);
}

void MathExpSetExprEval_Ref(benchmark::State& state) {
    double a = 0, b = 4;
    mu::Parser p = MakeParser(a, b);
    double sum = 0;
    for (auto _ : state) {
        a += 1;
        p.SetExpr(kExpression);
        sum += p.Eval();
    }
    benchmark::DoNotOptimize(sum);
}

void MathExpEvalOnly_Ours(benchmark::State& state) {
    Ours(state);
}

void MathExpEvalOnly_Ref(benchmark::State& state) {
    double a = 0, b = 4;
    mu::Parser p = MakeParser(a, b);
    p.SetExpr(kExpression);
    double sum = 0;
    for (auto _ : state) {
        a += 1;
        sum += p.Eval();
    }
    benchmark::DoNotOptimize(sum);
}

} // namespace

BENCHMARK(MathExpSetExprEval_Ours)->Iterations(kEvaluations);
BENCHMARK(MathExpSetExprEval_Ref)->Iterations(kEvaluations);
BENCHMARK(MathExpEvalOnly_Ours)->Iterations(kEvaluations);
BENCHMARK(MathExpEvalOnly_Ref)->Iterations(kEvaluations);
