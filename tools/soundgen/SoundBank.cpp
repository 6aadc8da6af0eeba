/*
 * Builds a table of named sound effects, each tied to a function that synthesises it, and provides
 * the clean-up applied to a finished clip. A recipe takes a Synth, renders separate layers such as
 * bells, noise or strings, and sums them with Signal::Mix at chosen start times and gains. Small
 * helpers shape recurring voices, and the cat sounds differ just in their key frames. Layer gains
 * therefore set the balance within a clip, while Finish sets its final level.
 */
#include "tools/soundgen/SoundBank.h"

#include "tools/soundgen/Noise.h"

#include <cmath>
#include <string>
#include <utility>

namespace soundgen {

namespace {

// Empty starting buffers and the recipe table share this rate. Mix adds sample by sample without
// resampling, so layers at another rate would play at the wrong speed.
constexpr int kRate = 44100;
constexpr double kPeakDbfs = -3.0;

// Lets recipes write pitches as note numbers, where 12 steps make an octave.
double N(double midi) { return Synth::Note(midi); }

using Keys = std::vector<std::pair<double, double>>;

// A cat voice from pitch and formant key frames.
Signal Cat(const Synth& s, double seconds, Keys pitch, Keys f1, Keys f2, Keys f3, double noteOff,
           uint64_t seed, double vibratoDepth) {
  // Key lists hold {time in seconds, value} pairs. Each is moved into a curve: one for pitch, with
  // vibrato on top, and one for each of the three formants.
  Curve p = Synth::Vibrato(Synth::Keys(std::move(pitch)), 5.5, vibratoDepth, 0.15);
  Curve c1 = Synth::Keys(std::move(f1)), c2 = Synth::Keys(std::move(f2)), c3 = Synth::Keys(std::move(f3));
  // The curves are captured by value, so the lambda does not depend on this function's locals.
  auto vowel = [c1, c2, c3](double t) { return Formants{c1(t), c2(t), c3(t)}; };
  auto amp = [noteOff, seconds](double t) {
    // The release takes the time left after noteOff, so the voice fades out right at the clip end.
    // noteOff must stay below seconds; for 0.45 and 0.33 the release is 0.12 s.
    return Synth::Adsr(t, 0.045, 0.3, 0.8, noteOff, seconds - noteOff);
  };
  return s.Meow(seconds, p, vowel, amp, seed);
}

// A soft triangle-like tone for the little UI jingles.
Signal Soft(const Synth& s, double freq, double seconds) {
  // Release starts at 70% of the length and fills the rest: a 0.2 s note is held until 0.14 s and
  // fades for 0.06 s.
  const double off = seconds * 0.7;
  Signal out =
      s.Additive(seconds, Synth::Constant(freq), Synth::Harmonics(9, 1.7, true),
                 [off, seconds](double t) { return Synth::Adsr(t, 0.006, 0.08, 0.6, off, seconds - off); });
  s.LowPass(out, Synth::Constant(2600.0), 0.7);
  return out;
}

// A retro square-ish note, rounded off so it is not harsh.
Signal Chip(const Synth& s, double freq, double seconds) {
  // Scaling the release with the length (75% held, 25% fading) lets very short notes still end at
  // zero level.
  Signal out = s.Additive(
      seconds, Synth::Constant(freq), Synth::Harmonics(11, 1.1, true),
      [seconds](double t) { return Synth::Adsr(t, 0.004, 0.05, 0.7, seconds * 0.75, seconds * 0.25); });
  s.LowPass(out, Synth::Constant(3500.0), 0.7);
  return out;
}

// ----- taps and buttons

Signal Button2(const Synth& s) {
  Signal out = s.Pop(1150, 720, 0.08);
  out.Mix(s.Click(2300, 0.03, 11), 0.0, 0.35f);
  return out;
}

Signal UiDecline(const Synth& s) {
  // Starts with no samples; Mix extends the buffer, so the clip ends where its latest layer ends.
  // Other recipes below begin the same way.
  Signal out(kRate, 0.0);
  out.Mix(Soft(s, N(79), 0.1), 0.0);
  // Starts 0.01 s after the first note's 0.1 s are over, four semitones lower, so the pair is
  // heard as a step down.
  out.Mix(Soft(s, N(75), 0.2), 0.11);
  return out;
}

Signal Touch1(const Synth& s) {
  Signal out = s.Pop(420, 980, 0.11);
  out.Mix(s.Pluck(N(79), 0.2, 0.07), 0.01, 0.25f);
  return out;
}

Signal Clock(const Synth& s) { return s.Click(1800, 0.07, 21); }

// ----- gameplay

Signal Match(const Synth& s) {
  Signal out(kRate, 0.0);
  out.Mix(s.Bell(N(84), 0.8, 0.25), 0.0, 0.8f);
  // Seven semitones above the first bell and louder, so the ear lands on the second note.
  out.Mix(s.Bell(N(91), 0.9, 0.3), 0.08);
  out.Mix(s.Sparkles(0.5, 6, 3000, 7000, 31), 0.08, 0.15f);
  return out;
}

Signal ActivateBonus(const Synth& s) {
  Signal out(kRate, 0.0);
  const double notes[] = {88, 92, 95, 100};
  // Bells start at 0, 0.06, 0.12 and 0.18 s but last 0.7 s, so the run rings together as a chord.
  for (int i = 0; i < 4; ++i) out.Mix(s.Bell(N(notes[i]), 0.7, 0.3), 0.06 * i, 0.6f);
  out.Mix(s.Whoosh(0.6, 3000, 9000, 6000, 0.4, 41), 0.0, 0.3f);
  out.Mix(s.Sparkles(0.8, 14, 4000, 9000, 42), 0.05, 0.3f);
  return out;
}

Signal AreablasterBonus(const Synth& s) {
  Signal out = s.Whoosh(0.5, 300, 2500, 600, 0.75, 51);
  // The impact and the hum share the 0.35 s start, while the 0.5 s whoosh is still sounding; move
  // them together.
  out.Mix(s.Thump(140, 55, 0.45), 0.35, 1.2f);
  // A wobbling hum, the magnet taking hold.
  auto hum = [](double t) {
    // The sine makes the level swing between 0.4 and 1.0 of the envelope 14 times a second.
    return 0.5 * Synth::AttackDecay(t, 0.05, 0.2) * (0.7 + 0.3 * std::sin(2 * M_PI * 14 * t));
  };
  out.Mix(s.Additive(0.6, Synth::Constant(220), Synth::Harmonics(5, 1.4), hum), 0.35);
  out.Mix(s.Sparkles(0.5, 8, 2500, 6000, 52), 0.38, 0.25f);
  return out;
}

Signal Blaster(const Synth& s) {
  // Climbs two octaves in equal pitch steps: 400 Hz at 0, 800 at 0.125 s, 1600 at 0.25 s. The min
  // holds it there for the remaining 0.02 s.
  auto sweep = [](double t) { return 400.0 * std::pow(4.0, std::min(t / 0.25, 1.0)); };
  // Release begins at 0.22 and takes 0.05 s, matching the 0.27 s length given below.
  auto env = [](double t) { return Synth::Adsr(t, 0.01, 0.1, 0.7, 0.22, 0.05); };
  Signal out = s.Additive(0.27, sweep, Synth::Harmonics(6, 1.5), env);
  // Done before mixing, so it halves the sweep alone and leaves the later layers untouched.
  out.Scale(0.5f);
  // The chord, thump and cymbal start at 0.22 s, the moment the sweep is released.
  for (double note : {84.0, 88.0, 91.0}) out.Mix(s.Bell(N(note), 0.8, 0.35), 0.22, 0.45f);
  out.Mix(s.Thump(120, 60, 0.35), 0.22, 0.7f);
  out.Mix(s.Cymbal(0.5, false, 61), 0.22, 0.15f);
  return out;
}

Signal ShortWhoosh9(const Synth& s) { return s.Whoosh(0.4, 500, 3500, 900, 0.45, 71); }

Signal SpawnPop(const Synth& s, double midi) {
  Signal out = s.Pluck(N(midi), 0.35, 0.12);
  // The pop runs between half the note's frequency and the note itself, one octave, so it stays in
  // tune with the pluck at every step of the cascade.
  out.Mix(s.Pop(N(midi) * 0.5, N(midi), 0.05), 0.0, 0.3f);
  return out;
}

// ----- rewards

Signal CounterOneShot(const Synth& s) {
  const double f = N(91);
  Signal out = s.Additive(0.3, Synth::Constant(f), {{1.0, 1.0, 0.12}, {2.0, 0.3, 0.05}, {3.0, 0.1, 0.03}},
                          [](double t) { return Synth::AttackDecay(t, 0.002, 1.0); });
  out.Mix(s.Sparkles(0.2, 3, 4000, 8000, 81), 0.01, 0.2f);
  return out;
}

Signal Correct(const Synth& s) {
  Signal out = s.Marimba(N(79), 0.5);
  out.Mix(s.Marimba(N(88), 0.7), 0.1);
  out.Mix(s.Bell(N(100), 0.4, 0.15), 0.1, 0.15f);
  return out;
}

Signal CreateBonus(const Synth& s) {
  Signal out(kRate, 0.0);
  const double notes[] = {84, 86, 88, 91, 93, 96};
  // Six bells 0.045 s apart; the last starts at 0.225 s, while the first is still ringing.
  for (int i = 0; i < 6; ++i) out.Mix(s.Bell(N(notes[i]), 0.5, 0.25), 0.045 * i, 0.5f);
  out.Mix(s.Whoosh(0.5, 800, 5000, 3000, 0.6, 91), 0.0, 0.2f);
  out.Mix(s.Sparkles(0.6, 10, 3500, 8000, 92), 0.1, 0.3f);
  return out;
}

Signal UpdateCut(const Synth& s) {
  Signal out(kRate, 0.0);
  const double notes[] = {72, 76, 79, 84, 88, 91};
  // Each 0.07 s note overlaps the next by 0.02 s. The last one begins at 0.25 s and the closing
  // chord at 0.3 s, so there is no gap before it.
  for (int i = 0; i < 6; ++i) out.Mix(Chip(s, N(notes[i]), 0.07), 0.05 * i, 0.45f);
  for (double note : {84.0, 88.0, 91.0}) out.Mix(s.Marimba(N(note), 0.5), 0.3, 0.35f);
  out.Mix(s.Sparkles(0.4, 8, 3000, 8000, 101), 0.3, 0.25f);
  return out;
}

Signal CoinFountain(const Synth& s) {
  Signal out(kRate, 0.0);
  // A local generator with a fixed seed gives the same coins on each call. Pitch, gain and spacing
  // draw from it in turn, so adding or reordering a draw changes the coins that follow.
  Noise noise(111);
  const double notes[] = {91, 93, 95, 96, 98};
  double at = 0;
  for (int i = 0; i < 12; ++i) {
    const double f = N(notes[noise.NextBits() % 5]);
    out.Mix(s.Coin(f), at, static_cast<float>(noise.Range(0.5, 0.9)));
    // Gaps widen so that the shower thins out: 0.045 to 0.065 s after the first coin, 0.145 to
    // 0.165 s before the last. The last coin starts between about 1.05 and 1.27 s.
    at += 0.045 + 0.01 * i + noise.Range(0.0, 0.02);
  }
  return out;
}

Signal Sound008(const Synth& s) {
  Signal out = s.Whoosh(0.9, 500, 4000, 2500, 0.7, 121);
  // Lowers the whoosh before the bells are added; placed later it would quieten them too.
  out.Scale(0.35f);
  const double notes[] = {72, 76, 79, 84, 88, 91, 96};
  // The bells climb at 0.11 s steps, the last starting at 0.66 s.
  for (int i = 0; i < 7; ++i) out.Mix(s.Bell(N(notes[i]), 0.6, 0.25), 0.11 * i, 0.45f);
  out.Mix(s.Sparkles(1.0, 20, 3000, 8000, 122), 0.1, 0.3f);
  return out;
}

Signal Sound009(const Synth& s) {
  Signal out(kRate, 0.0);
  // The whole chord strikes at once, together with the thump and cymbal, for a single burst
  // instead of a run.
  for (double note : {84.0, 88.0, 91.0, 96.0}) out.Mix(s.Bell(N(note), 1.0, 0.5), 0.0, 0.4f);
  out.Mix(s.Thump(180, 70, 0.4), 0.0, 0.8f);
  out.Mix(s.Cymbal(0.6, false, 131), 0.0, 0.15f);
  out.Mix(s.Sparkles(1.0, 24, 2500, 9000, 132), 0.02, 0.35f);
  return out;
}

Signal Decide(const Synth& s) {
  Signal out(kRate, 0.0);
  // A short pickup chord at 0 leads to a held, higher one at 0.16 s. The two timpani strokes use
  // the same start times, so a change of timing has to be made in both places.
  for (double note : {67.0, 72.0, 76.0}) out.Mix(s.Brass(N(note), 0.12), 0.0, 0.3f);
  for (double note : {72.0, 76.0, 79.0, 84.0}) out.Mix(s.Brass(N(note), 0.6), 0.16, 0.28f);
  out.Mix(s.Timpani(N(43), 0.6, 141), 0.0, 0.6f);
  out.Mix(s.Timpani(N(48), 0.8, 142), 0.16, 0.7f);
  out.Mix(s.Cymbal(0.8, false, 143), 0.16, 0.12f);
  out.Mix(s.Sparkles(0.7, 12, 3000, 8000, 144), 0.18, 0.25f);
  return out;
}

Signal Achievement2(const Synth& s) {
  Signal out(kRate, 0.0);
  const double notes[] = {79, 84, 88, 91};
  for (int i = 0; i < 4; ++i) out.Mix(s.Bell(N(notes[i]), 0.8, 0.35), 0.09 * i, 0.5f);
  // 0.36 continues the 0.09 s spacing as a fifth step. The strings enter slightly earlier, at 0.3
  // s, so they are already swelling when this bell lands.
  out.Mix(s.Bell(N(96), 1.2, 0.6), 0.36, 0.6f);
  for (double note : {60.0, 64.0, 67.0, 72.0}) out.Mix(s.Strings(N(note), 1.1, 151), 0.3, 0.3f);
  out.Mix(s.Sparkles(1.0, 16, 3000, 8000, 152), 0.36, 0.3f);
  return out;
}

// ----- cats

Signal CatNgao(const Synth& s) {
  // The last key of each curve sits at the clip length, 0.45 s. Pitch jumps from 520 to 640 early
  // and then falls to 430; a change of length needs these keys and noteOff moved as well.
  return Cat(s, 0.45, {{0, 520}, {0.12, 640}, {0.3, 560}, {0.45, 430}},
             {{0, 400}, {0.1, 950}, {0.3, 800}, {0.45, 600}},
             {{0, 1500}, {0.12, 1750}, {0.3, 1400}, {0.45, 1000}}, {{0, 2900}, {0.45, 2600}}, 0.33, 161, 0.0);
}

Signal CuteCatMeo(const Synth& s) {
  // Pitch peaks at 900 at 0.25 s, where the first formant also peaks, so the voice is highest when
  // the vowel is most open.
  return Cat(s, 0.55, {{0, 600}, {0.1, 820}, {0.25, 900}, {0.45, 760}, {0.55, 680}},
             {{0, 350}, {0.08, 700}, {0.25, 1100}, {0.45, 800}, {0.55, 600}},
             {{0, 1400}, {0.1, 2200}, {0.3, 1800}, {0.55, 1100}}, {{0, 3000}, {0.3, 3300}, {0.55, 2900}},
             0.42, 171, 0.01);
}

Signal MeowSad(const Synth& s) {
  // After a small early rise the pitch slides from 760 down to 400 over most of the second, which
  // gives the drooping tone.
  return Cat(s, 1.0, {{0, 700}, {0.15, 760}, {0.5, 600}, {0.9, 420}, {1.0, 400}},
             {{0, 380}, {0.12, 900}, {0.5, 800}, {1.0, 500}},
             {{0, 1500}, {0.15, 1900}, {0.55, 1500}, {1.0, 900}}, {{0, 2900}, {1.0, 2500}}, 0.78, 181, 0.015);
}

Signal MeowAdbreak(const Synth& s) {
  // Pitch climbs from 560 to 900 and ends at its highest, so the call sounds like a question.
  return Cat(s, 0.6, {{0, 560}, {0.2, 600}, {0.45, 820}, {0.6, 900}},
             {{0, 380}, {0.1, 850}, {0.35, 1000}, {0.6, 900}},
             {{0, 1500}, {0.15, 1800}, {0.4, 1600}, {0.6, 2000}}, {{0, 2900}, {0.6, 3200}}, 0.48, 191, 0.008);
}

// ----- little orchestral stings

Signal WinOrchestral(const Synth& s) {
  Signal out(kRate, 0.0);
  const double lead[] = {67, 72, 76};
  // Three pickup notes at 0, 0.16 and 0.32 s; the full chord at 0.48 s is the next beat of the
  // same pulse.
  for (int i = 0; i < 3; ++i) out.Mix(s.Brass(N(lead[i]), 0.16), 0.16 * i, 0.35f);
  for (double note : {72.0, 76.0, 79.0}) out.Mix(s.Brass(N(note), 1.9), 0.48, 0.25f);
  // Adding the note number gives each string voice its own seed (249, 261, 265, 268), so they do
  // not share one random pattern.
  for (double note : {48.0, 60.0, 64.0, 67.0})
    out.Mix(s.Strings(N(note), 2.0, 201 + static_cast<uint64_t>(note)), 0.48, 0.3f);
  out.Mix(s.Timpani(N(43), 0.5, 211), 0.0, 0.5f);
  out.Mix(s.Timpani(N(48), 1.2, 212), 0.48, 0.7f);
  out.Mix(s.Cymbal(1.2, false, 213), 0.48, 0.12f);
  out.Mix(s.Sparkles(1.4, 18, 3000, 8000, 214), 0.5, 0.18f);
  return out;
}

Signal LoseOrchestral(const Synth& s) {
  Signal out(kRate, 0.0);
  struct Chord {
    double at, length;
    std::vector<double> notes;
    double melody;
  };
  // Neighbouring chords overlap by 0.05 s (0 + 0.85 against 0.8, 0.8 + 0.75 against 1.5), which
  // avoids a hole between them. The melody steps down 75, 74, 72.
  const Chord chords[] = {
      {0.0, 0.85, {56, 60, 63}, 75}, {0.8, 0.75, {55, 59, 62}, 74}, {1.5, 1.5, {48, 60, 63, 67}, 72}};
  // The ten string notes take seeds 221 to 230, stopping just short of the timpani's 231; another
  // chord note would reach it.
  uint64_t seed = 221;
  for (const Chord& c : chords) {
    for (double note : c.notes) out.Mix(s.Strings(N(note), c.length, seed++), c.at, 0.3f);
    out.Mix(s.Brass(N(c.melody), c.length), c.at, 0.18f);
  }
  // Timed to the start of the final chord; keep both at 1.5 s.
  out.Mix(s.Timpani(N(36), 1.2, 231), 1.5, 0.5f);
  return out;
}

Signal GameOver(const Synth& s) {
  Signal out(kRate, 0.0);
  const double notes[] = {72, 67, 64};
  // Notes of 0.22 s every 0.25 s leave short rests between them, and the fourth note follows on
  // the same pulse at 0.75 s.
  for (int i = 0; i < 3; ++i) out.Mix(Soft(s, N(notes[i]), 0.22), 0.25 * i);
  // The last note sags a little as it fades: deflated, not dramatic.
  const double f = N(60);
  // Drops half a semitone, a factor of about 0.972, over 0.6 s and then holds.
  auto sag = [f](double t) { return f * std::pow(2.0, -0.5 / 12.0 * std::min(t / 0.6, 1.0)); };
  Signal last = s.Additive(0.65, sag, Synth::Harmonics(9, 1.7, true),
                           [](double t) { return Synth::Adsr(t, 0.008, 0.2, 0.7, 0.45, 0.2); });
  // A lower cutoff than the 2600 used in Soft makes the closing note duller than the three before
  // it.
  s.LowPass(last, Synth::Constant(2200.0), 0.7);
  out.Mix(last, 0.75);
  out.Mix(s.Thump(110, 55, 0.4), 0.75, 0.5f);
  return out;
}

}  // namespace

// Pairs each clip name with a rate and a callable; nothing is rendered until a caller invokes one.
// The names are free text and need not match the function names.
std::vector<SoundRecipe> SoundBank::All() {
  std::vector<SoundRecipe> all = {
      {"Button2", kRate, Button2},
      {"cat-ngao", kRate, CatNgao},
      {"ui_decline", kRate, UiDecline},
      {"touch 1", kRate, Touch1},
      {"match", kRate, Match},
      {"Clock", kRate, Clock},
      {"activate_bonus", kRate, ActivateBonus},
      {"areablaster_bonus", kRate, AreablasterBonus},
      {"blaster", kRate, Blaster},
      {"Counter_one_shot", kRate, CounterOneShot},
      {"Correct", kRate, Correct},
      {"create_bonus", kRate, CreateBonus},
      {"cute-cat-meo", kRate, CuteCatMeo},
      {"Win Orchestral", kRate, WinOrchestral},
      {"meow_sad", kRate, MeowSad},
      {"Lose Orchestral", kRate, LoseOrchestral},
      {"GameOver", kRate, GameOver},
      {"Update Cut", kRate, UpdateCut},
      {"Coin Fountain", kRate, CoinFountain},
      {"Sound -008", kRate, Sound008},
      {"Sound -009", kRate, Sound009},
      {"Decide", kRate, Decide},
      {"Achievement 2", kRate, Achievement2},
      {"meow_adbreak", kRate, MeowAdbreak},
      {"Short_Whoosh_9", kRate, ShortWhoosh9},
  };
  // The spawn cascade: one soft pluck per step of a rising pentatonic scale.
  const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88};
  // Names count from 1, so spawn_pop_1 plays note 72 and spawn_pop_8 plays note 88.
  for (int i = 0; i < 8; ++i) {
    // Copied so that the lambda can capture the value; scale and i are gone by the time the recipe
    // runs.
    const double midi = scale[i];
    all.push_back(
        {"spawn_pop_" + std::to_string(i + 1), kRate, [midi](const Synth& s) { return SpawnPop(s, midi); }});
  }
  return all;
}

// The order matters. DC goes first because an offset would distort the peak that trimming
// measures. Trimming precedes the fade so that the ramp falls on the new end, and the 0.02 s it
// keeps leaves room for the 0.015 s fade-out. Normalising comes last because the earlier steps can
// change the peak. The clip is taken by value, so a caller's copy is not altered.
Signal SoundBank::Finish(Signal signal) {
  signal.RemoveDc();
  signal.TrimTail(-60.0, 0.02);
  signal.FadeEdges(0.002, 0.015);
  signal.NormalizePeak(kPeakDbfs);
  return signal;
}

}  // namespace soundgen
