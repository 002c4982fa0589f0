-- The refusals of the inventory queries: 2107 a goods command without a
-- goods picked, 2247 a part list asked on a goods row, 2250 a warehouse
-- group that does not exist, 2252 a warehouse stock query while warehouse
-- stock is not kept, 2253 a stock balance as of a date before the books
-- were opened (or outside the year).

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2107, '请先选择一个商品！', 'LANG_MSG_MESSAGE2107'),
    (1, 2247, '只能对一类商品进行部分列表！', 'LANG_MSG_MESSAGE2247'),
    (1, 2250, '没有这个仓库组。', 'LANG_MSG_MESSAGE2250'),
    (1, 2252, '没有启用仓库库存,不能使用该模块!', 'LANG_MSG_MESSAGE2252'),
    (1, 2253, '查询日期早于开账日期或不在本会计年度，那时还没有库存！', 'LANG_MSG_MESSAGE2253');
