// The previous version's data files under seeded damage of a small corpus
// (tests/data/project/fuzz): whatever the damage, the read either refuses
// with exactly one message, leaving the model as it was, or gives a model
// of finite, solid size. Run in the sanitizer build as well.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>

#include "project/KvoFile.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "project/Project.h"
#include "support/FileMutator.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
constexpr int kRoundsPerSeed = 100;

}  // namespace

TEST(KvoFuzz, EveryDamagedFileIsRefusedOnceOrGivesASolidModel) {
    ModelWorld world;
    const std::string data = std::string(KV4_TEST_DATA_DIR) + "/project/fuzz/";
    // The model that model.kvo names travels beside it.
    world.dir.Write("tetra.stl", TempDir::Read(data + "tetra.stl"));
    const CModel fresh;
    int accepted = 0, refused = 0;
    for (const char* seed : {"facets.kvo", "facets_v1.kvo", "model.kvo"}) {
        const std::string original = TempDir::Read(data + seed);
        ASSERT_FALSE(original.empty()) << seed;
        CFileMutator mutator(original, 20261218u, std::string("\0\1\x7F\x80\xFF.tsl", 9));
        for (int round = 0; round < kRoundsPerSeed; ++round) {
            const std::string path = world.dir.Write("fuzz.kvo", mutator.Next());
            const std::string where = std::string(seed) + " round " + std::to_string(round);
            CProject project;
            RecordingMessageSink sink;
            CKvoFile file;
            file.m_project = &project;
            const int result = file.Read(path.c_str());
            if (result == 1) {
                ++accepted;
                EXPECT_EQ(sink.Count(), 0u) << where;
                const CVector& size = project.GetModel()->m_size;
                EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z)) << where;
                EXPECT_TRUE(size.x > 0 && size.y > 0 && size.z > 0) << where;
                continue;
            }
            ++refused;
            ASSERT_EQ(result, 0) << where;
            ASSERT_EQ(sink.Count(), 1u) << where;
            // The message names the data file or the model it names (whose
            // name the damage may have changed), or says the model has no
            // depth; never the texts that name no file.
            const std::string text = sink.Messages()[0].request.text;
            EXPECT_EQ(text.find("an unnamed file"), std::string::npos) << where << ": " << text;
            EXPECT_NE(sink.Ids()[0], kUnexpectedFormat) << where << ": " << text;
            const CModel& model = *project.GetModel();
            EXPECT_EQ(model.GetGeometry()->GetCount(), 0) << where;
            EXPECT_EQ(model.GetPartCount(), 0) << where;
            for (const auto& [have, want] :
                 {std::pair{model.m_size, fresh.m_size}, std::pair{model.m_scale, fresh.m_scale}})
                EXPECT_TRUE(have.x == want.x && have.y == want.y && have.z == want.z) << where;
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}
