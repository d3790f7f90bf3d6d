// A page's bar and scroll settings: its route's own fields laid over the global style.

const TEXT_STYLE_COLOURS = { white: '#ffffff', black: '#000000' };

function first(...values) {
  return values.find((v) => v !== undefined && v !== null);
}

function textColour(style) {
  if (!style) return undefined;
  return first(style.titleColor, TEXT_STYLE_COLOURS[style.navigationBarTextStyle] ?? style.navigationBarTextStyle);
}

export function pageStyle(route, globalStyle = {}) {
  const g = globalStyle;
  return {
    navigationStyle: first(route.navigationStyle, g.navigationStyle, 'default'),
    title: first(route.title, g.title, g.navigationBarTitleText, ''),
    barBackground: first(route.navigationBarBackgroundColor, g.navigationBarBackgroundColor, '#000000'),
    barFront: first(textColour(route), textColour(g), '#ffffff'),
    pageBackground: first(route.backgroundColor, g.backgroundColor, '#ffffff'),
    pullTextStyle: first(route.backgroundTextStyle, g.backgroundTextStyle, 'dark'),
    enablePullDownRefresh: Boolean(first(route.enablePullDownRefresh, g.enablePullDownRefresh, false)),
    disableScroll: Boolean(first(route.disableScroll, g.disableScroll, false)),
    noBackButton: Boolean(route.noBackButton),
  };
}
