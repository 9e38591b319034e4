// Image captions in English, Spanish, Portuguese and Russian: short, the words these games use in each language.
#include "data/Captions.h"

#include <map>

namespace assetgen {
namespace {

using Texts = std::array<std::string, kLanguageCount>;

// Looks up the words for an image caption by caption and language. captionText() hands out
// references into one constant map, which stay valid until the program exits because nothing
// modifies the map after it is built. The four texts of a row stand in the order of
// kLanguageFolders, so reordering the folders means reordering each row here.
const std::map<Caption, Texts>& table() {
  // Built on the first call, not at startup, so a static initialiser elsewhere can already ask for
  // a caption. A row with fewer than four texts would still compile and leave the rest empty.
  static const std::map<Caption, Texts> texts = {
      {Caption::Classic, {"Classic", "Clásico", "Clássico", "Классика"}},
      {Caption::Survival, {"Survival", "Supervivencia", "Sobrevivência", "Выживание"}},
      {Caption::Bomb, {"Bomb", "Bomba", "Bomba", "Бомба"}},
      {Caption::Good, {"Good!", "¡Bien!", "Boa!", "Хорошо!"}},
      {Caption::Cool, {"Cool!", "¡Genial!", "Legal!", "Круто!"}},
      {Caption::Excellent, {"Excellent!", "¡Excelente!", "Excelente!", "Отлично!"}},
      {Caption::NewRecord, {"New Record!", "¡Nuevo récord!", "Novo recorde!", "Новый рекорд!"}},
      {Caption::ScoreCaps, {"SCORE", "PUNTOS", "PONTOS", "СЧЁТ"}},
      {Caption::BestCaps, {"BEST", "MEJOR", "RECORDE", "РЕКОРД"}},
      {Caption::GameOver, {"Game Over", "Fin del juego", "Fim de jogo", "Игра окончена"}},
      {Caption::Score, {"Score", "Puntos", "Pontos", "Счёт"}},
      {Caption::Best, {"Best", "Mejor", "Recorde", "Рекорд"}},
      {Caption::NewBest, {"New Best", "Nuevo récord", "Novo recorde", "Новый рекорд"}},
      {Caption::Continue, {"Continue?", "¿Continuar?", "Continuar?", "Продолжить?"}},
      {Caption::NewBestBanner, {"NEW BEST!", "¡NUEVO RÉCORD!", "NOVO RECORDE!", "НОВЫЙ РЕКОРД!"}},
      {Caption::Loading, {"Loading", "Cargando", "Carregando", "Загрузка"}},
      {Caption::Quit, {"Quit the game?", "¿Salir del juego?", "Sair do jogo?", "Выйти из игры?"}},
      {Caption::Install, {"Install", "Instalar", "Instalar", "Установить"}},
      {Caption::MoreGames, {"More Games", "Más juegos", "Mais jogos", "Другие игры"}},
      {Caption::Enjoying, {"Enjoying the game?", "¿Te gusta el juego?", "Está gostando do jogo?", "Нравится игра?"}},
      {Caption::Rate, {"Rate", "Valorar", "Avaliar", "Оценить"}},
  };
  return texts;
}

}  // namespace

// Caption::Best with language 2 gives "Recorde". Both lookups use at(), so a caption without a row
// or a language outside 0..3 throws std::out_of_range; a negative language turns into a huge index
// and throws too.
const std::string& captionText(Caption caption, int language) {
  return table().at(caption).at(static_cast<size_t>(language));
}

}  // namespace assetgen
