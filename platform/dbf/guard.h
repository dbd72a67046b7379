#pragma once
// A scoped setting of a flag: sets it on construction and puts the old value back on
// every way out of the scope, exceptions included.
//
//   Guard copying(dataModule.CopiandoTablas, 1);
namespace vardes::dbf {

template <class T>
class Guard {
 public:
  template <class U>
  Guard(T& variable, U value) : variable_(variable), saved_(variable) {
    variable_ = static_cast<T>(value);
  }
  ~Guard() { variable_ = saved_; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  T& variable_;
  T saved_;
};

template <class T, class U>
Guard(T&, U) -> Guard<T>;

}  // namespace vardes::dbf
