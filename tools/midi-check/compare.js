// Reads a MIDI file with midi-file and compares its notes, note for note, with the game's lists
// (muvra-content notes) given as JSON on stdin. The pairing is the game's: a note-off closes the latest
// open note-on of its number, whatever the channel, and notes are listed as they close.
'use strict';
const fs = require('fs');
const path = require('path');
const { parseMidi } = require('midi-file');

const file = process.argv[2];
const ours = JSON.parse(fs.readFileSync(0, 'utf8'));
const midi = parseMidi(fs.readFileSync(file));

let mpqn = 500000, tempo = 120, denominator = 2, haveTempo = false, haveSignature = false;
for (const track of midi.tracks) {
  for (const e of track) {
    if (e.type === 'timeSignature' && !haveSignature) { denominator = Math.log2(e.denominator); haveSignature = true; }
    if (e.type === 'setTempo' && !haveTempo && e.microsecondsPerBeat > 0) { mpqn = e.microsecondsPerBeat; haveTempo = true; }
  }
}
if (haveTempo) {
  const x = Math.pow(2, denominator) * 0.25 * Math.floor(60000000 / mpqn);
  const r = Math.round(x);
  tempo = (Math.abs(x - Math.trunc(x)) === 0.5 && r % 2 !== 0) ? r - 1 : r;  // halves to even
}
const secondsPerTick = (mpqn / 1e6) / midi.header.ticksPerBeat;

const theirs = midi.tracks.map((track) => {
  const open = new Map();
  const notes = [];
  let tick = 0;
  for (const e of track) {
    tick += e.deltaTime;
    const off = e.type === 'noteOff' || (e.type === 'noteOn' && e.velocity === 0);
    if (e.type === 'noteOn' && !off) {
      if (!open.has(e.noteNumber)) open.set(e.noteNumber, []);
      open.get(e.noteNumber).push({ tick, velocity: e.velocity });
    } else if (off) {
      const stack = open.get(e.noteNumber);
      if (!stack || stack.length === 0) continue;
      const on = stack.pop();
      notes.push({ tickAppear: on.tick, durationInTick: tick - on.tick, nodeID: e.noteNumber,
                   volume: on.velocity / 127, timeAppear: secondsPerTick * on.tick,
                   duration: tick > on.tick ? secondsPerTick * (tick - on.tick) : 0 });
    }
  }
  return notes;
});

const problems = [];
const close = (a, b, eps) => Math.abs(a - b) <= eps;
if (ours.deltaTickPerQuarterNote !== midi.header.ticksPerBeat) problems.push(`ticks per quarter ${ours.deltaTickPerQuarterNote} vs ${midi.header.ticksPerBeat}`);
if (ours.beatsPerMinute !== tempo) problems.push(`tempo ${ours.beatsPerMinute} vs ${tempo}`);
if (ours.denominator !== denominator) problems.push(`denominator ${ours.denominator} vs ${denominator}`);
if (ours.tracks.length !== theirs.length) problems.push(`tracks ${ours.tracks.length} vs ${theirs.length}`);
let total = 0;
for (let t = 0; t < Math.min(ours.tracks.length, theirs.length); ++t) {
  const a = ours.tracks[t], b = theirs[t];
  if (a.length !== b.length) problems.push(`track ${t}: ${a.length} notes vs ${b.length}`);
  for (let i = 0; i < Math.min(a.length, b.length); ++i) {
    const x = a[i], y = b[i];
    const same = x.tickAppear === y.tickAppear && x.durationInTick === y.durationInTick && x.nodeID === y.nodeID &&
      close(x.volume, y.volume, 1e-6) && close(x.timeAppear, y.timeAppear, 1e-6 * Math.max(1, y.timeAppear)) &&
      close(x.duration, y.duration, 1e-6 * Math.max(1, y.duration));
    if (!same && problems.length < 20) problems.push(`track ${t} note ${i}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`);
  }
  total += b.length;
}
const name = path.basename(file);
if (problems.length) {
  console.log(`${name}: DIFFERENT`);
  for (const p of problems) console.log('  ' + p);
  process.exit(1);
}
console.log(`${name}: ${total} notes in ${theirs.length} tracks agree (tempo ${tempo}, denominator ${denominator}, ${midi.header.ticksPerBeat} ticks per quarter)`);
