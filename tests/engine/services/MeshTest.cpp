/*
 * Covers reading OBJ text into a mesh, building one from loose triangles, and loading models by
 * resource name through a library. The parsing tests work on strings in memory and look at the
 * shared vertices, the per-face data and the error text. The library tests write real files to a
 * temporary folder, because they check caching and logging across repeated requests.
 */
#include "engine/services/Mesh.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServicesTestSupport.h"
#include "engine/services/MeshLibrary.h"
#include "engine/services/Resources.h"

namespace {

using Engine::LogLevel;
using Engine::Mesh;
using Engine::Vector3;
namespace fs = std::filesystem;

// A red-topped unit square lying on y = 0 as two triangles, wound counter-clockwise from above.
constexpr const char* kSquare =
    "# a square\n"
    "o Square\n"
    "v 0 0 0 1 0 0\n"
    "v 1 0 0 1 0 0\n"
    "v 1 0 1 0 0 1\n"
    "v 0 0 1 1 0 0\n"
    "vn 0 1 0\n"
    "f 1//1 4//1 3//1\n"
    "f 1//1 3//1 2//1\n";

TEST(MeshTest, AnObjSquareGivesSharedCornersFaceColoursAndBounds) {
    std::string error;
    const auto mesh = Mesh::FromObj(kSquare, "Square.obj", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    EXPECT_EQ(mesh->Positions().size(), 4u) << "corners with the same position and normal are one vertex";
    // Vertices are numbered in the order the faces first use them: corners 1, 4, 3 become 0, 1, 2.
    // The second face reuses 0 and 2, and its corner 2 becomes vertex 3.
    EXPECT_EQ(mesh->Indices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    for (const Vector3& n : mesh->FaceNormals()) EXPECT_EQ(n, (Vector3{0, 1, 0}));
    // The first face has two red corners and a blue one.
    EXPECT_NEAR(mesh->FaceColors()[0].r, 2.f / 3, 1e-5f);
    EXPECT_NEAR(mesh->FaceColors()[0].b, 1.f / 3, 1e-5f);
    EXPECT_EQ(mesh->BoundsMin(), (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh->BoundsMax(), (Vector3{1, 0, 1}));
    // Half the diagonal of the unit square, about 0.707: the distance from the middle of the
    // bounds to a corner.
    EXPECT_NEAR(mesh->Radius(), std::sqrt(0.5f), 1e-5f);
}

TEST(MeshTest, VerticesWithoutColoursAreWhiteAndTextureCornersAreRead) {
    std::string error;
    const auto mesh = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n", "plain.obj", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->FaceColors()[0].r, 1.f);
    EXPECT_EQ(mesh->FaceColors()[0].g, 1.f);
}

TEST(MeshTest, AFaultNamesTheFileAndLine) {
    const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\n";  // lines 1-5
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a square face", head + "f 1//1 2//1 4//1 3//1\n", "line 6: faces must be triangles (this one has 4 corners)"},
        {"a corner without a normal", head + "f 1 2 3\n", "line 6: each face corner needs a normal"},
        {"a vertex index past the end", head + "f 1//1 2//1 9//1\n", "line 6: a vertex index"},
        {"index zero", head + "f 0//1 2//1 3//1\n", "line 6: a vertex index"},
        {"a normal index past the end", head + "f 1//1 2//1 3//2\n", "line 6: a normal index"},
        {"a word for a number", "v 0 zero 0\n", "line 1: not a number"},
        {"a vertex with four numbers", "v 0 0 0 1\n", "line 1: a vertex is"},
        {"a colour above one", "v 0 0 0 1 2 1\n", "line 1: a vertex colour lies outside 0..1"},
        {"a zero normal", "vn 0 0 0\n", "line 1: a normal of zero length"},
        {"a line element", head + "l 1 2\n", "line 6: lines and points"},
        {"no faces", head, "no triangles"},
        {"nothing", "", "no triangles"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(Mesh::FromObj(c.text, "Models/Bad.obj", error)) << c.what;
        EXPECT_NE(error.find("Models/Bad.obj: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

// A flat face split into triangles keeps one middle for all of them (a painter sorting by it
// keeps the face whole); a face turned another way across a shared edge keeps its own.
TEST(MeshTest, TrianglesOfOneFlatFaceShareTheMiddleOfThatFace) {
    std::string error;
    const auto square = Mesh::FromObj(kSquare, "Square.obj", error);
    ASSERT_TRUE(square) << error;
    // The triangles' own middles differ, the first being (1/3, 0, 2/3); both must report the
    // middle of the whole square instead.
    for (const Vector3& c : square->FaceCentres()) EXPECT_EQ(c, (Vector3{0.5f, 0, 0.5f}));

    // The square's two halves and a wall standing on its far edge, as loose triangles.
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{1, 0, 1}, d{0, 0, 1}, e{1, 1, 1}, f{0, 1, 1};
    // Three positions per triangle and no indices, so triangles of one face can only be matched by
    // their geometry. The first two form the floor, the last two the wall.
    const Mesh loose = Mesh::FromTriangles({a, d, c, a, c, b, d, f, e, d, e, c});
    ASSERT_EQ(loose.TriangleCount(), 4u);
    // The winding d, f, e gives (0, 1, 0) x (1, 1, 0) = (0, 0, -1).
    EXPECT_EQ(loose.FaceNormals()[2], (Vector3{0, 0, -1}));
    const Vector3 floor{0.5f, 0, 0.5f}, wall{0.5f, 0.5f, 1};
    for (size_t t = 0; t < 4; ++t) {
        // The wall shares the edge from d to c with the floor but faces another way, so the two
        // centres must not be merged.
        const Vector3 centre = loose.FaceCentres()[t], expected = t < 2 ? floor : wall;
        EXPECT_NEAR((centre - expected).Magnitude(), 0.f, 1e-5f) << "triangle " << t;
    }
}

class MeshLibraryTest : public ServicesTest::Fixture {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "salon-meshes-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and the
        // folder's name is known only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        fs::create_directories(m_Dir / "resources" / "Models");
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of the test.
        fs::remove_all(m_Dir, ignored);
    }
    void WriteModel(const std::string& name, std::string_view text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it.
        std::ofstream(m_Dir / "resources" / "Models" / (name + ".obj"), std::ios::binary) << text;
    }
    fs::path m_Dir;
};

TEST_F(MeshLibraryTest, AModelIsReadOnceAndAFaultyOneIsLoggedOnceAndStaysAbsent) {
    WriteModel("Square", kSquare);
    WriteModel("Broken", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 2//1 3\n");
    Engine::MeshLibrary library{Engine::Resources(m_Dir)};
    const auto square = library.Get("Models/Square");
    ASSERT_TRUE(square);
    // Compares the pointers, so an equal mesh loaded a second time would fail.
    EXPECT_EQ(library.Get("Models/Square"), square) << "the second use shares the first load";

    EXPECT_FALSE(library.Get("Models/Broken"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"mesh resource 'Models/Broken' refused", "Broken.obj", "line 6"}));
    EXPECT_FALSE(library.Get("Models/Missing"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"mesh resource 'Models/Missing' not found", ".obj"}));
    // A name that climbs out with \"..\" is refused as a name, which is logged differently from a
    // file that is not found.
    EXPECT_FALSE(library.Get("../Models/Square"));
    EXPECT_TRUE(Logged(LogLevel::Error, {"mesh resource '../Models/Square' refused"}));
    // Taken after each failure has been logged once; asking again for two of them must add no
    // line.
    const size_t lines = LogCount();
    EXPECT_FALSE(library.Get("Models/Broken"));
    EXPECT_FALSE(library.Get("Models/Missing"));
    EXPECT_EQ(LogCount(), lines) << "a failure is reported once, not once a frame";
}

}  // namespace
