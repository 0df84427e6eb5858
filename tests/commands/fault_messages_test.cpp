// The boxes that tell the expression language's faults: one box a fault,
// each with its own text, and nothing left to tell afterwards.
#include "commands/fault_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/faults.h"
#include "support/headless_run.h"
#include "support/open_screen.h"

namespace {

// Runs tell_expr_faults answering `answers` boxes; true when none was left waiting.
bool tell_answering(int answers) {
    std::string script;
    for (int i = 0; i < answers; ++i) script += "key Space\n";
    return !test_support::run_headless(script, [] {
        test_support::open_screen();
        commands::tell_expr_faults();
    });
}

TEST(FaultMessages, EachFaultIsOneBoxWithItsText) {
    struct Case {
        void (*note)();
        const char* text;
    };
    const Case cases[] = {
        {expr::note_too_complicated, "Expression too complicated."},
        {expr::note_too_complicated_77, "Too Complicated #77"},
        {expr::note_operand_pointer, "Operand pointer is 0,"},
        {expr::note_no_derivative, "Exponent not constant"},
        {expr::note_derived_too_long, "Derived function too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expr::reset_expr_faults();
        c.note();
        c.note();
        // The script ends while the second box waits.
        EXPECT_FALSE(tell_answering(1));
        EXPECT_TRUE(test_support::screen_shows(c.text));
        EXPECT_FALSE(expr::any_fault(expr::expr_faults)) << "the faults are taken";
        c.note();
        c.note();
        EXPECT_TRUE(tell_answering(2));
    }
    EXPECT_TRUE(tell_answering(0)) << "nothing left to tell";
}

}  // namespace
