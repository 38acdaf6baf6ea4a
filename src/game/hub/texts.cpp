/*
 * Holds the Spanish wording of the tutorial and the city as constant tables that other code reads
 * by index. Conversation steps carry a speaker and up to two lines, while captions and thanks are
 * single strings and greetings have no speaker. Order matters in the story and conversation
 * tables, since an entry's index is its place in the telling. The entries are views of string
 * literals, so nothing here is allocated or freed. The header must be included: its extern
 * declarations give these const tables external linkage, which a const at namespace scope lacks by
 * default.
 */
#include "game/hub/texts.h"

namespace mv::game::hub {

// The size is part of the type, so it must match the header. Too many entries fail to compile, but
// too few would quietly leave empty captions at the end.
const std::array<std::string_view, 5> kStoryCaptions = {
    "En algún lugar del Caribe...",
    "MiraVela disfruta de sus vacaciones...",
    "Hace un día espléndido, con sol y brisa de mar...",
    "Un barco aparece en el horizonte y se acerca...",
    "Parece que no hay nadie a bordo...",
};

// Counting from phase 2 as the header does, entry i belongs to phase i + 2: entry 0 is phase 2 and
// entry 11 is phase 13. Inserting a step shifts the phase of each one after it. The doubled braces
// are needed because std::array wraps a plain array of Line.
const std::array<Line, 12> kStoryConversation = {{
    {Speaker::Unseen, "¡Hola, MiraVela!", ""},
    {Speaker::Heroine, "Eh... ¿hola?", ""},
    {Speaker::GuideCone, "Me llamo Conito y soy", "un cono de Brumaria."},
    {Speaker::Heroine, "¡Pero qué demonios! ¡Eres un cono!", ""},
    {Speaker::GuideCone, "He venido desde muy lejos", "para pedirte ayuda."},
    {Speaker::Heroine, "¿Y qué es lo que necesitas?", ""},
    {Speaker::GuideCone, "Necesito que me ayudes", "a salvar a mi pueblo."},
    {Speaker::GuideCone, "Un mal terrible nos ha invadido", "y no podemos detenerlo."},
    {Speaker::Heroine, "¿Y yo qué gano con todo esto?", ""},
    {Speaker::GuideCone, "Podrás quedarte con todas", "nuestras riquezas."},
    {Speaker::Heroine, "Está bien, os ayudaré.", ""},
    {Speaker::GuideCone, "¡Gracias! Sígueme, cruzaremos", "juntos el portal."},
}};

// Same numbering: entry 9, the last, is phase 11. The speakers do not strictly alternate, as the
// cone has two steps in a row near the end, so the speaker must be read from each entry.
const std::array<Line, 10> kArrivalConversation = {{
    {Speaker::GuideCone, "¡Ya hemos llegado!", ""},
    {Speaker::Heroine, "¡Por fin!", ""},
    {Speaker::GuideCone, "Vaya, el portal ha vuelto", "a fallar."},
    {Speaker::Heroine, "¿Dónde estamos?", ""},
    {Speaker::GuideCone, "Estamos bastante cerca", "de la capital."},
    {Speaker::Heroine, "Guíame hasta allí, por favor.", ""},
    {Speaker::GuideCone, "Es fácil: sigue el camino", "hacia el este y llegarás."},
    {Speaker::GuideCone, "Pero antes tienes que rescatar", "a mis amigos perdidos."},
    {Speaker::Heroine, "De acuerdo, nos vemos allí.", ""},
    {Speaker::GuideCone, "¡Gracias! Iré detrás de ti.", "Por favor, ayuda a mis amigos."},
}};

// Eight steps, so the last, entry 7, is phase 9.
const std::array<Line, 8> kCitySiteConversation = {{
    {Speaker::GuideCone, "¡Ya hemos llegado!", ""},
    {Speaker::Heroine, "Pero aquí no hay nada...", ""},
    {Speaker::GuideCone, "Lo sé, y por eso necesito", "que nos sigas ayudando."},
    {Speaker::Heroine, "¿Ayudaros con qué?", ""},
    {Speaker::GuideCone, "A construir aquí", "nuestra ciudad."},
    {Speaker::Heroine, "¿Y cómo lo hacemos?", ""},
    {Speaker::GuideCone, "Sigue rescatando a mis amigos", "por todo el mundo."},
    {Speaker::GuideCone, "Todos juntos levantaremos", "la ciudad de Brumaria."},
}};

// Entry 4 is the one that names the heroine, so reordering the list would break the index the
// header gives for it.
const std::array<std::string_view, 9> kThanks = {
    "¡Gracias por salvarme!",
    "¡Por fin libre!",
    "¡Uf, qué susto he pasado!",
    "¡Muchas gracias, de verdad!",
    "¡Gracias, MiraVela!",
    "¡Me has salvado la vida!",
    "¡Creía que nadie vendría!",
    "¡Qué alivio, gracias!",
    "¡Eres mi heroína!",
};

// An empty second string marks a one-line greeting. Adding one means raising the count here and in
// the header together.
const std::array<Greeting, 35> kGreetings = {{
    {"¡Gracias por salvarme!", ""},
    {"¡Hola, heroína!", ""},
    {"¡Qué alegría verte!", ""},
    {"¡Eres la mejor!", ""},
    {"¡Hola, MiraVela!", ""},
    {"¡MiraVela, eres genial!", ""},
    {"¡Soy tu fan número uno!", ""},
    {"¡La ciudad vive por ti!", ""},
    {"¡Buenos días!", ""},
    {"¡Qué valiente eres!", ""},
    {"¡Gracias por todo!", ""},
    {"¡Me encanta esta ciudad!", ""},
    {"Gracias a ti tenemos", "un hogar de nuevo."},
    {"¡Eres increíble!", ""},
    {"¡Sigue así!", ""},
    {"¡Nunca te olvidaré!", ""},
    {"Sin ti esta ciudad", "no existiría."},
    {"¡Hola de nuevo!", ""},
    {"¡Soy tu mayor fan!", ""},
    {"Cuando sea mayor quiero", "ser como tú."},
    {"Gracias a ti la ciudad", "vuelve a estar viva."},
    {"¡Qué bien que hayas", "venido a vernos!"},
    {"¡Te debemos mucho!", ""},
    {"¡Eres una heroína!", ""},
    {"¡Viva MiraVela!", ""},
    {"¡MiraVela, te quiero!", ""},
    {"¡Qué día tan bonito!", ""},
    {"¡Gracias, de corazón!", ""},
    {"¡Salva a los demás!", ""},
    {"¡Eres nuestra heroína!", ""},
    {"¡La ciudad crece!", ""},
    {"¡Hola, amiga!", ""},
    {"Cada día llegan más", "conos a la ciudad."},
    {"¡Soy tu fan!", ""},
    {"¡Qué alegría!", ""},
}};

}  // namespace mv::game::hub
