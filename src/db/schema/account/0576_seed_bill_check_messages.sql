-- The messages of the checks a bill passes before it is saved and of the
-- batch and serial entry of its rows. "%d" takes a row number, "%s" a name
-- or a number the client formats, in the order the checks give them.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 6033, '第%d行[%s]的%s不能为空！', 'LANG_MSG_MESSAGE6033'),
    (1, 6034, '第%d行[%s]的%s不能为零！', 'LANG_MSG_MESSAGE6034'),
    (1, 6035, '第%d行[%s]的%s不是正确的日期！', 'LANG_MSG_MESSAGE6035'),
    (1, 6039, '第%d行商品[%s]没有录入批号，请双击批号录入！', 'LANG_MSG_MESSAGE6039'),
    (1, 6040, '第%d行商品[%s]没有录入序列号，请双击序列号录入！', 'LANG_MSG_MESSAGE6040'),
    (1, 6049, '商品[%s]的数量(%s)与录入的批号数量(%s)不一致！', 'LANG_MSG_MESSAGE6049'),
    (1, 6050, '商品[%s]的数量(%s)与录入的序列号个数(%s)不一致！', 'LANG_MSG_MESSAGE6050'),
    (1, 6054, '%s与%s不能相同！', 'LANG_MSG_MESSAGE6054'),
    (1, 6081, '第%d行商品[%s]的库存数量不足，是否继续？', 'LANG_MSG_MESSAGE6081'),
    (1, 6087, '%s的金额不能小于零！', 'LANG_MSG_MESSAGE6087'),
    (1, 6088, '第%d行[%s]的%s必须小于%s！', 'LANG_MSG_MESSAGE6088'),
    (1, 6089, '第%d行[%s]的%s不能小于%s！', 'LANG_MSG_MESSAGE6089'),
    (1, 6093, '单据的商品金额合计为零，不能保存！', 'LANG_MSG_MESSAGE6093'),
    (1, 6094, '第%d行商品[%s]现在出库没有成本。', 'LANG_MSG_MESSAGE6094'),
    (1, 6095, '最近进价：%s', 'LANG_MSG_MESSAGE6095'),
    (1, 6096, '参考成本：%f。是否继续？', 'LANG_MSG_MESSAGE6096'),
    (1, 6097, '职员[%s]的当前应收款[%f]超过了他允许的最大限额[%f]，不能过账！', 'LANG_MSG_MESSAGE6097'),
    (1, 6105, '第%d行的[%s]售价[%f]低于最近进价[%f]，是否继续过账？', 'LANG_MSG_MESSAGE6105'),
    (1, 6106, '第%d行商品[%s]的最近进价为[%s]，本次进价[%s]超出了允许的差价范围，是否继续？', 'LANG_MSG_MESSAGE6106'),
    (1, 6108, '客户[%s]的当前应收款[%f]超过了它允许的最大限额[%f]，不能过账！', 'LANG_MSG_MESSAGE6108'),
    (1, 6111, '数量(%s)与辅助数量(%s)之和超过了业务数量(%s)！', 'LANG_MSG_MESSAGE6111'),
    (1, 6112, '改变往来单位将清空已录入的商品，是否继续？', 'LANG_MSG_MESSAGE6112'),
    (1, 6125, '商品金额合计(%f)与分配金额合计(%f)不相等！', 'LANG_MSG_MESSAGE6125'),
    (1, 8063, '第%d行商品[%s]的批号和到期日期不能都为空！', 'LANG_MSG_MESSAGE8063');
