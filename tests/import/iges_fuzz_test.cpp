// The IGES import under seeded damage of a small corpus (tests/data/import
// and its fuzz folder): whatever the damage, the import either refuses with
// exactly one message and an empty model, or accepts a model with a finite,
// solid box and faces. Run in the sanitizer build as well, where it also
// catches bad reads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "support/FileMutator.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace iges_fuzz_test {

namespace {

constexpr unsigned kSurfacesLeftOut = 22600;
constexpr int kRoundsPerSeed = 150;

bool Finite(const CVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

TEST(IgesFuzz, EveryDamagedFileIsRefusedOnceOrGivesASolidModel) {
    const std::string data = std::string(KV4_TEST_DATA_DIR) + "/import/";
    TempDir dir;
    int accepted = 0, refused = 0;
    for (const char* seed : {"fuzz/patches.igs", "fuzz/swept.igs", "trimmed_plates.igs", "curves.igs"}) {
        const std::string original = TempDir::Read(data + seed);
        ASSERT_FALSE(original.empty()) << seed;
        CFileMutator mutator(original, 20261218u, "0123456789,;.-+HhDdE \n");
        for (int round = 0; round < kRoundsPerSeed; ++round) {
            const std::string text = mutator.Next();
            RecordingMessageSink sink;
            CGeometry g;
            const int result = ImportModelFile(dir.Write("fuzz.igs", text), g, tagIMPORTOPTIONS(), nullptr);
            const std::string where = std::string(seed) + " round " + std::to_string(round);
            if (result == 1) {
                ++accepted;
                ASSERT_LE(sink.Count(), 1u) << where;
                if (sink.Count() == 1) {
                    EXPECT_EQ(sink.Ids()[0], kSurfacesLeftOut) << where;
                }
                ASSERT_TRUE(Finite(g.displayBox.min) && Finite(g.displayBox.max)) << where;
                CVector size;
                g.displayBox.GetSize(size);
                EXPECT_TRUE(size.x > 0 && size.y > 0 && size.z > 0) << where;
                int faces = 0;
                for (int i = 0; i < g.GetCount(); ++i)
                    if (const auto* m = dynamic_cast<const CGeoPolyMesh*>(g.GetAt(i)->GetApproximation()))
                        faces += m->faces.GetSize();
                EXPECT_GT(faces, 0) << where;
            } else {
                ++refused;
                ASSERT_EQ(result, 0) << where;
                EXPECT_EQ(sink.Count(), 1u) << where;
                EXPECT_EQ(g.GetCount(), 0) << where;
            }
        }
    }
    // Both outcomes are exercised: damage inside numbers leaves readable files.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace iges_fuzz_test
