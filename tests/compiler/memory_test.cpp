// The compiler reads no more of a hand-over script than a screensaver reads, and its memory
// stays within a small multiple of that, whatever the script holds.
#include "kelbrin_fixture.h"

#include "script/script_processor.h"
#include "support/hostile_scripts.h"
#include "support/sanitizers.h"

#include <unistd.h>

namespace {

using namespace compiler_testing;

constexpr std::uint64_t kPeakLimit = std::uint64_t{256} << 20;
// The plain build's compiler runs in an address space of this size, so that one that gathers
// far more than it should fails at once rather than fill the machine. (The sanitizers' own
// reservations need far more.)
constexpr rlim_t kAddressSpace = rlim_t{1} << 30;

struct MemoryCase {
    const char* shape;
    int exitCode;
    const char* message;   // what it says, if anything
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.shape; }

class KelbrinMemory : public KelbrinTest, public ::testing::WithParamInterface<MemoryCase> {
protected:
    testing_support::ProgramResult compileMeasured()
    {
        return runProgram(program / "Kelbrin", program.path(), {}, std::chrono::seconds(120),
                          testing_support::kAddressSanitizer ? 0 : kAddressSpace);
    }
};

// Scripts as long as a screensaver reads, full of what costs a reader the most: each builds,
// or is refused because the screensaver could not read the script it would carry.
TEST_P(KelbrinMemory, StaysWithinItsBoundOnTheLargestScripts)
{
    const MemoryCase& c = GetParam();
    // Made, written and let go of: the compiler starts as a copy of this process, which counts
    // in its peak.
    writeFile(program / "defaultscript.scc", testing_support::hostileScript(c.shape, kMaxScriptRegion));
    ASSERT_GT(fs::file_size(program / "defaultscript.scc"), kMaxScriptRegion - 64);

    const auto result = compileMeasured();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.substr(0, 2000);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err.substr(0, 2000);
    if (!testing_support::kAddressSanitizer) {
        EXPECT_LT(result.peakResident, kPeakLimit) << "peak resident memory";
    }
    EXPECT_EQ(fs::exists(program / "newScreensaver.scr"), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KelbrinMemory,
    ::testing::Values(MemoryCase{"empty tokens", 0, ""},
                      MemoryCase{"sprites", 0, "missing media file : "},
                      MemoryCase{"effects", 1, "a screensaver reads"},
                      MemoryCase{"points", 1, "a screensaver reads"}),
    [](const auto& info) {
        std::string name = info.param.shape;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A hand-over script of 2 GiB is refused by its size, before a byte of it is read.
TEST_F(KelbrinMemory, RefusesAHugeScriptUnread)
{
    {
        std::ofstream script(program / "defaultscript.scc", std::ios::binary);
        script << "\r\n[scrScript]&S&|0&0&0&0&0&";
    }
    fs::resize_file(program / "defaultscript.scc", std::uintmax_t{2} << 30);
    const auto result = compileMeasured();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("is larger than 8 MiB (8388608 bytes), the most a screensaver reads"), std::string::npos)
        << result.err;
    if (!testing_support::kAddressSanitizer) {
        EXPECT_LT(result.peakResident, std::uint64_t{64} << 20) << "peak resident memory";
    }
    EXPECT_FALSE(fs::exists(program / "newScreensaver.scr"));
}

} // namespace
