#pragma once

namespace Engine {

// A unique_ptr deleter that frees a C library's object with that library's own function:
// std::unique_ptr<SDL_Window, FreeWith<&SDL_DestroyWindow>>.
template <auto Free>
struct FreeWith {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

}  // namespace Engine
